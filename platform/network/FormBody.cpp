/*
 * Joins the fields in their given order as percent-encoded name=value pairs separated by "&"; e.g.
 * a, "x y" gives "a=x%20y".
 */
#include "platform/network/FormBody.h"

#include "core/base/Url.h"

namespace pondrel {

QByteArray formBody(const FormFields& fields) {
  std::string text;
  for (const auto& [name, value] : fields) {
    if (!text.empty())
      text += '&';
    text += Url::percentEncode(name);
    text += '=';
    text += Url::percentEncode(value);
  }
  return QByteArray::fromStdString(text);
}

}  // namespace pondrel
