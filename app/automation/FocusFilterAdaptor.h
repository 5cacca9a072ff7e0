#pragma once

#include "app/automation/FocusFilterState.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

namespace pondrel {

/// The Focus filter as the D-Bus interface com.pondrel.Pondrel.FocusFilter1: whatever
/// stands for the desktop's Focus (a script bound to "do not disturb", say) applies a rule
/// by the raw texts of its two choices, and reads the rule and its summary back. The links
/// setting does not apply: the filter is the user's own choice for their Focus.
class FocusFilterAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.pondrel.Pondrel.FocusFilter1")
  /// "meetings" and "questions", each the raw text of its choice.
  Q_PROPERTY(QVariantMap Rule READ rule)
  Q_PROPERTY(QString Summary READ summary)
public:
  FocusFilterAdaptor(QObject* parent, QDBusConnection bus, FocusFilterState& state);

  QVariantMap rule() const;
  QString summary() const;

public Q_SLOTS:
  /// `meetings`: "takeOver", "bannerOnly" or "off"; `questions`: "takeOver" or "hold".
  /// Any other text is refused with org.freedesktop.DBus.Error.InvalidArgs.
  void Apply(const QString& meetings, const QString& questions, const QDBusMessage& message);

private:
  QDBusConnection bus_;
  FocusFilterState& state_;
};

}  // namespace pondrel
