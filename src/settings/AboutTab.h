#pragma once
// The About tab: the program's icon, its name, the tagline, the version and a closing caption, centred
// in the tab. The version and the icon are read afresh at each drawing.

#include "settings/SettingsEnvironment.h"
#include "settings/SettingsPage.h"

#include <QImage>
#include <QString>

#include <optional>

class TextLabel;
class QLabel;

class AboutTab : public SettingsPage {
    Q_OBJECT
public:
    explicit AboutTab(const SettingsEnvironment& environment, QWidget* parent = nullptr);

    // The bundle's short version string when there is one, else "1.0.0".
    static QString version(const std::optional<QString>& shortVersionString);
    static QString version();
    // The bundle's "AppIcon.icns" when it loads, else the application's icon.
    static QImage appIcon();

    QJsonArray describeRows() const override;

protected:
    void draw() override;

private:
    class IconView;
    SettingsEnvironment environment;
    IconView* icon;
    QLabel* name;
    TextLabel* tagline;
    TextLabel* versionLine;
    TextLabel* caption;
};
