#pragma once

#include <QByteArray>

#include <string>
#include <utility>
#include <vector>

namespace pondrel {

/// The fields of an "application/x-www-form-urlencoded" request body, in order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// "name=value" pairs joined with "&"; only the unreserved characters stay as they are, so
/// a space is "%20", never "+".
QByteArray formBody(const FormFields& fields);

}  // namespace pondrel
