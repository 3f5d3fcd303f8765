/*
 * Connects one bundle identifier to its hidden flag in the preferences: the switch writes the flag
 * negated and draw reads it back negated. The caller fetches the icons with runningIcons and
 * passes one to each row's draw.
 */
#include "settings/MenuBarAppRow.h"

#include "base/Preferences.h"
#include "platform/api/Workspace.h"
#include "settings/FlexibleSpace.h"
#include "settings/SymbolView.h"

QString MenuBarAppRow::switchName(const QString& bundleID) { return QStringLiteral("app.") + bundleID; }

QHash<QString, QImage> MenuBarAppRow::runningIcons() {
    QHash<QString, QImage> icons;
    if (!platform::Workspace::isInstalled()) return icons;
    for (const platform::RunningApplication& app : platform::Workspace::shared().runningApplications()) {
        // Applications without an identifier are skipped, and the first one seen keeps its place
        // even when its icon is null.
        if (!app.bundleIdentifier || icons.contains(*app.bundleIdentifier)) continue;
        icons.insert(*app.bundleIdentifier, app.icon.value_or(QImage()));
    }
    return icons;
}

// The base class is built before the members, so the callback captures the parameters. The
// preferences are held by reference and must outlive the row.
MenuBarAppRow::MenuBarAppRow(const QString& bundleID, Preferences& preferences, QWidget* parent)
    : SwitchRow(
          Title::oneLine, defaultSpacerMinimum, switchName(bundleID),
          [&preferences, bundleID](bool on) { preferences.setBundleHidden(bundleID, !on); }, parent),
      bundle(bundleID),
      prefs(preferences) {}

void MenuBarAppRow::draw(const MenuBarApps::Entry& app, const QImage& image) {
    setTitle(app.name);
    if (!image.isNull()) {
        icon()->setImage(image);
    } else {
        icon()->setSymbol(QStringLiteral("app.dashed"), SettingsRow::symbolSize,
                          platform::ui::Foreground::secondary);
    }
    setOn(!prefs.isBundleHidden(bundle));
}
