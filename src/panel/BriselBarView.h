#pragma once
// The content of the overflow panel: a column 308 points wide of the weather header, the "System"
// section with the figures and the network tile, one section per group of items in the user's tile
// order, and the prompts for missing permissions. Tiles are laid out by the tile style (a strip, a
// flowing grid, or rows of two) and item tiles reorder by dragging one onto another.
//
// The view follows the tile order, the figures and the weather: after a change of any of them it is
// evaluated again (once per turn of the main loop, however many changes came). An evaluation that
// keeps the same sections and tiles only gives the tiles their new values; tiles keep their hover
// state across evaluations, so a tile under a resting pointer stays highlighted. A change of the writing
// direction or of the desktop's appearance makes the content anew.

#include "base/Preferences.h"
#include "items/BarGroup.h"
#include "items/Stat.h"
#include "panel/PanelTileView.h"
#include "panel/TileContent.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;
class SystemStats;
class TileModel;
class WeatherService;

// The weather service's published values that the header reads.
struct WeatherValues {
    std::optional<double> temp;
    std::optional<QString> city;
    std::optional<qint64> code;
    std::optional<double> high;
    std::optional<double> low;
};

// What the weather header shows.
struct WeatherCard {
    QString place;
    QString temperature;
    QString symbol;
    QString condition;
    std::optional<QString> highLow;
    bool operator==(const WeatherCard&) const = default;
};

class BriselBarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 308;

    BriselBarView(std::vector<BarGroup> groups, bool hasScreenRecording, bool hasAccessibility,
                  TileStyle style, std::function<void(const BarItem&)> onActivate,
                  std::function<void(const Stat&)> onStat, QWidget* parent = nullptr);
    // The same over other models than the shared ones (tests, benchmarks).
    BriselBarView(std::vector<BarGroup> groups, bool hasScreenRecording, bool hasAccessibility,
                  TileStyle style, std::function<void(const BarItem&)> onActivate,
                  std::function<void(const Stat&)> onStat, TileModel& model, SystemStats& stats,
                  WeatherService& weather, QWidget* parent = nullptr);
    ~BriselBarView() override;

    TileStyle style() const { return tileStyle; }

    // --- the System section
    std::vector<Stat> statItems() const;
    Stat netStat() const;
    std::vector<TileContent> systemContents() const;
    static bool isFullWidth(const TileContent& content);
    // Pairs of tiles in order; the network tile alone on its row.
    static std::vector<std::vector<TileContent>> packRows(const std::vector<TileContent>& contents);

    // --- the weather header: absent when it is switched off or there is no finite temperature
    static std::optional<WeatherCard> weatherCard(const WeatherValues& weather, bool showWeather);
    // A temperature rounded halves away from zero; absent when not finite or beyond a 64-bit integer.
    static std::optional<qint64> roundedDegrees(std::optional<double> value);

    // Evaluates the view now (it also does so by itself after its models change).
    void evaluate();
    // How many evaluations rebuilt the sections (the others only gave tiles new values).
    int rebuilds() const { return rebuildCount; }
    int evaluations() const { return evaluationCount; }

    // The height the content needs at the panel's width.
    int measuredHeight() const;

    // The tile views in order, section by section (the System section first).
    std::vector<PanelTileView*> tiles() const;

    // What a desktop script's dump shows: "style", "header", "sections" with their tiles, "buttons";
    // frames in global coordinates from `toGlobal`.
    QJsonObject description(const std::function<QRectF(const QWidget*, const QRect&)>& toGlobal) const;

Q_SIGNALS:
    // After an evaluation that rebuilt the content, whose height may have changed.
    void contentRebuilt();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct SectionSpec {
        QString title;
        std::vector<TileContent> contents;
        QStringList keys;
    };
    struct Body {
        std::optional<WeatherCard> header;
        std::vector<SectionSpec> sections;
        bool screenRecordingPrompt = false;
        bool accessibilityPrompt = false;
    };
    Body makeBody() const;
    static QStringList shape(const Body& body);
    void rebuild(const Body& body);
    QWidget* makeSection(const SectionSpec& section);
    QWidget* makeTileArea(const SectionSpec& section);
    PanelTileView* tileCell(const TileContent& content, const QStringList& itemKeys);
    void scheduleEvaluation();
    // Evaluates the view and makes its content anew, whatever its shape.
    void remake();

    std::vector<BarGroup> groups;
    bool hasScreenRecording;
    bool hasAccessibility;
    TileStyle tileStyle;
    std::function<void(const BarItem&)> onActivate;
    std::function<void(const Stat&)> onStat;
    TileModel& model;
    SystemStats& stats;
    WeatherService& weather;

    QVBoxLayout* column;
    QStringList currentShape;
    QPointer<QWidget> header;
    std::vector<std::pair<QString, std::vector<PanelTileView*>>> sectionTiles;
    std::vector<QWidget*> buttons;
    // One hover state per tile, kept across evaluations; the ones of the tiles being made while the
    // content is rebuilt.
    QHash<QString, TileHover*> hovers;
    QHash<QString, TileHover*> shownHovers;
    bool evaluationPending = false;
    int rebuildCount = 0;
    int evaluationCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
