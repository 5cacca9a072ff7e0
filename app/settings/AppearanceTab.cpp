/*
 * Builds the Appearance settings page from two sections and keeps it in step with the
 * SettingsStore. Each picker lists its items in the order of a fixed table, so a picker index maps
 * to a table entry when the user picks and back again in refresh; the switches are bound to their
 * fields through SettingsView. refresh runs once at construction and on each settingsChanged, with
 * signals blocked so that showing a value does not store it again.
 */
#include "app/settings/AppearanceTab.h"

#include "app/localization/SettingsText.h"
#include "app/localization/Wording.h"
#include "app/settings/SettingsView.h"
#include "app/state/SettingsStore.h"
#include "app/theme/ColorHex.h"
#include "app/theme/Theme.h"
#include "app/widgets/SettingsRow.h"
#include "app/widgets/SettingsSection.h"
#include "app/widgets/SettingsSwitch.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include <array>
#include <utility>

namespace pondrel {

namespace {

// The look picker lists the looks in this order; the activated handler and refresh both rely on it
// to map an index to a look and back.
constexpr std::array<Look, 5> kLooks = {Look::ember, Look::harbor, Look::moss, Look::plum, Look::graphite};

// Each tray display mode with its untranslated label; the labels go through settingsText when the
// picker is filled.
constexpr std::array<std::pair<MenuBarDisplay, const char*>, 3> kMenuBarChoices = {{
    {MenuBarDisplay::countdown, "Countdown only"},
    {MenuBarDisplay::titleAndCountdown, "Meeting name and countdown"},
    {MenuBarDisplay::iconOnly, "Icon only"},
}};

}  // namespace

QImage AppearanceTab::swatch(Look look, double scale) {
  // The image is 16 × scale pixels a side with a device pixel ratio of scale, so painting stays in
  // 16 logical units: at scale 2 it is 32 pixels wide and sharp on a 2x screen.
  QImage image(QSize(16, 16) * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  const Palette& colors = Theme::palette(look);
  // A colour text that does not parse falls back to black for the background and orange for the
  // accent.
  QColor background = colorFromPondrelHex(colors.background).value_or(QColor(Qt::black));
  QColor accent = colorFromPondrelHex(colors.accent).value_or(QColor(255, 165, 0));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF box(0, 0, 16, 16);
  painter.setPen(QPen(QColor(255, 255, 255, 89), 1));
  painter.setBrush(background);
  // Inset by half a unit so the 1-unit rim stroke lies inside the image instead of being clipped
  // at its edge.
  painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(Qt::NoPen);
  painter.setBrush(accent);
  // Inset 4.5 on each side, leaving a dot 7 units across at the centre.
  painter.drawEllipse(box.adjusted(4.5, 4.5, -4.5, -4.5));
  return image;
}

AppearanceTab::AppearanceTab(SettingsStore& store, QWidget* parent) : SettingsPage(parent), store_(store) {
  auto* alerts = new SettingsSection(settingsText("Alerts"));
  look_ = new QComboBox;
  look_->setIconSize({16, 16});
  for (Look look : kLooks) {
    QIcon icon;
    // Both the 1x and 2x images go into the icon, so Qt can use the one that matches the screen's
    // pixel ratio.
    icon.addPixmap(QPixmap::fromImage(swatch(look)));
    icon.addPixmap(QPixmap::fromImage(swatch(look, 2.0)));
    look_->addItem(icon, QString::fromStdString(Wording::lookName(look)));
  }
  connect(look_, &QComboBox::activated, this, [this](int index) {
    AlertSettings next = store_.settings();
    // at() throws if the index ever falls outside the table.
    next.look = kLooks.at(static_cast<std::size_t>(index));
    store_.setSettings(next);
  });
  alerts->addRow(new SettingsRow(settingsText("Look"), look_));
  largeText_ = new SettingsSwitch;
  SettingsView::switchBinding(*largeText_, store_, &AlertSettings::largeText);
  alerts->addRow(new SettingsRow(settingsText("Larger text on alerts"), largeText_));
  alerts->setFooter(
      settingsText("The look sets the colors for the full-screen alert, the corner banner and the panel. Larger text "
                   "makes the words on the full-screen alert and the corner banner about 30 percent bigger."));
  addSection(alerts);

  auto* menuBarSection = new SettingsSection(settingsText("Tray and task bar"));
  menuBar_ = new QComboBox;
  for (const auto& [display, label] : kMenuBarChoices)
    menuBar_->addItem(settingsText(label));
  connect(menuBar_, &QComboBox::activated, this, [this](int index) {
    AlertSettings next = store_.settings();
    next.menuBarDisplay = kMenuBarChoices.at(static_cast<std::size_t>(index)).first;
    store_.setSettings(next);
  });
  menuBarSection->addRow(new SettingsRow(settingsText("Tray shows"), menuBar_));
  dock_ = new SettingsSwitch;
  SettingsView::switchBinding(*dock_, store_, &AlertSettings::showInDock);
  menuBarSection->addRow(new SettingsRow(settingsText("Show in the task bar"), dock_));
  menuBarSection->setFooter(settingsText(
      "With icon only, the tray shows no countdown and no waiting count. Some desktops draw no tray (GNOME needs its "
      "AppIndicator extension), so turn on Show in the task bar if you can't find this one: it puts a Pondrel window "
      "with the settings and Quit in the task bar."));
  addSection(menuBarSection);

  connect(&store_, &SettingsStore::settingsChanged, this, &AppearanceTab::refresh);
  refresh();
}

void AppearanceTab::refresh() {
  const AlertSettings& settings = store_.settings();
  // All four controls are blocked so setting them does not fire their handlers and write back to
  // the store.
  QSignalBlocker lookBlocker(look_), largeBlocker(largeText_), menuBlocker(menuBar_), dockBlocker(dock_);
  // A look missing from the table leaves the picker's current item unchanged.
  for (std::size_t i = 0; i < kLooks.size(); ++i)
    if (kLooks[i] == settings.look)
      look_->setCurrentIndex(static_cast<int>(i));
  largeText_->setChecked(settings.largeText);
  for (std::size_t i = 0; i < kMenuBarChoices.size(); ++i)
    if (kMenuBarChoices[i].first == settings.menuBarDisplay)
      menuBar_->setCurrentIndex(static_cast<int>(i));
  dock_->setChecked(settings.showInDock);
}

}  // namespace pondrel
