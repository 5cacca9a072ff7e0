#pragma once

#include "app/settings/SettingsTab.h"
#include "core/base/Result.h"

#include <QImage>
#include <QString>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace pondrel {

/// The pictures of "--snapshot-settings": every settings tab whole ("tab-<raw value>.png")
/// and cut into one picture per section, named after the section, drawn over sample data of
/// its own (memory defaults and keyrings, sample calendars and accounts, an offline account
/// server, a sample Slack connection), so nothing of the user's is read or written and
/// nothing reaches the network.
namespace SettingsSnapshot {

/// The file names of each tab's sections, top to bottom.
const std::map<SettingsTab, std::vector<std::string>>& names();
/// All names of `names()`.
int expectedSections();

/// The file name, without ".png", of the section at `index` (from 0) of `tab`: its name, or
/// "<raw value>-<index + 1>" past the tab's names.
std::string sectionName(SettingsTab tab, std::size_t index);

/// "Wrote 9 tabs and <total> sections to <folder>", with a note when `total` is not the
/// number of names.
std::string summaryLine(int total, const std::string& folder);

/// A tab's page cut into its sections.
std::vector<QImage> sections(QWidget& page);

/// Writes the pictures into `folder` (made when missing) and prints the summary line on
/// `out`. When a file could not be written, the failure says why the first one was not.
Result<Done, QString> write(const std::string& folder, std::ostream& out);

}  // namespace SettingsSnapshot

}  // namespace pondrel
