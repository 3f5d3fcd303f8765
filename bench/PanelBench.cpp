// The overflow panel: building and laying out its content with 40 item tiles and the System section in
// each tile style (at most 8 ms, one frame at 120 Hz), one evaluation after a sample of the figures
// (at most 2 ms), drawing the whole panel window, with its background, shadow and the content clipped
// to its shape (at most 4 ms), a presentation up to its first painted frame (at most 8 ms), and the
// resident memory over 1 000 presentations and closes of the panel (flat).

#include "BenchDesktop.h"

#include "base/Preferences.h"
#include "panel/BriselBar.h"
#include "panel/BriselBarView.h"
#include "panel/TileModel.h"
#include "platform/api/Defaults.h"
#include "platform/services/FixedHostFigures.h"
#include "platform/ui/FloatingPanel.h"
#include "stats/SystemStats.h"
#include "stats/WeatherService.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// One desktop for every benchmark here: the shared weather service and sampler keep the services of
// the desktop they were first used on.
BenchDesktop& desktop() {
    static std::unique_ptr<BenchDesktop> instance;
    if (!instance) {
        QFile file(QStringLiteral(":/resources/scenarios/default.json"));
        file.open(QIODevice::ReadOnly);
        QJsonObject scenario = QJsonDocument::fromJson(file.readAll()).object();
        // Beside the main display one tall enough for the panel with 40 tiles to show whole.
        scenario[QStringLiteral("displays")] = QJsonArray{
            QJsonObject{{QStringLiteral("width"), 1440}, {QStringLiteral("height"), 900}},
            QJsonObject{{QStringLiteral("width"), 1440},
                        {QStringLiteral("height"), 2000},
                        {QStringLiteral("x"), 1440}},
        };
        instance = std::make_unique<BenchDesktop>(QJsonDocument(scenario).toJson());
        qAddPostRoutine([] { instance.reset(); });
        Preferences::registerDefaults();
        // A forecast service that refuses at once: the weather stays absent without waiting on a network.
        platform::Defaults::standard().set(WeatherService::baseUrlKey, QStringLiteral("http://127.0.0.1:9"));
        platform::useFixedHostFigures({42.5, 63.2, 71.4, 88.0, 2.5, 0.04});
    }
    return *instance;
}

// Under the chevron of the default desktop, and under the right end of the tall display's menu bar.
const QRectF kAnchor(1076, 876, 24, 24);
const QRectF kTallAnchor(2880 - 24, 876, 24, 24);

std::vector<BarGroup> groups(int count) {
    std::vector<BarItem> apps;
    std::vector<BarItem> apple;
    for (int i = 0; i < count; ++i) {
        const QString label = QStringLiteral("Item %1, detail %1").arg(i);
        const QString key = QStringLiteral("o:App%1#%2").arg(i).arg(label);
        std::optional<QImage> image;
        if (i % 3 != 0) {
            image = QImage(i % 5 == 0 ? 40 : 22, 22, QImage::Format_ARGB32_Premultiplied);
            image->fill(QColor(40, 40, 40));
        }
        BarItem item{MenuBarItemInfo{i + 1, 100.0 + i * 30, 0, 22, 24, QStringLiteral("App%1").arg(i),
                                     QStringLiteral("Item-0")},
                     image,
                     i % 4 == 0 ? std::optional<QString>(QStringLiteral("wifi")) : std::nullopt,
                     label,
                     i % 4 == 0,
                     key};
        (item.isApple ? apple : apps).push_back(std::move(item));
    }
    return {{QStringLiteral("Apps"), apps}, {QStringLiteral("Apple"), apple}};
}

// The models a content view observes, of its own, and the style the benchmark's argument names.
struct Content {
    explicit Content(benchmark::State& state) : style(allTileStyles[static_cast<size_t>(state.range(0))]) {
        desktop();
        state.SetLabel(toString(style).toStdString());
        stats.refresh();
    }
    // A content view in `window`, laid out at its height.
    std::unique_ptr<BriselBarView> make(const std::vector<BarGroup>& items) {
        auto view = std::make_unique<BriselBarView>(items, true, true, style, nullptr, nullptr, model, stats,
                                                    weather, &window);
        view->setGeometry(0, 0, BriselBarView::width, view->measuredHeight());
        return view;
    }
    TileStyle style;
    TileModel model;
    SystemStats stats;
    WeatherService weather;
    QWidget window;
};

void BM_BuildAndLayout(benchmark::State& state) {
    Content content(state);
    const std::vector<BarGroup> items = groups(40);
    for (auto _ : state) {
        const auto view = content.make(items);
        view->layout()->activate();
        benchmark::DoNotOptimize(view->height());
    }
}
BENCHMARK(BM_BuildAndLayout)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EvaluationAfterASample(benchmark::State& state) {
    Content content(state);
    const auto view = content.make(groups(40));
    content.window.show();
    for (auto _ : state) {
        state.PauseTiming();
        content.stats.refresh();
        state.ResumeTiming();
        view->evaluate();
    }
    if (view->rebuilds() != 1) state.SkipWithError("an evaluation after a sample rebuilt the content");
}
BENCHMARK(BM_EvaluationAfterASample)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Drawing the whole content once, as for the first frame of a presentation (after a sample only the
// tiles whose values changed are drawn again).
void BM_DrawingEveryTileOnce(benchmark::State& state) {
    Content content(state);
    const auto view = content.make(groups(40));
    QImage canvas(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        view->render(&canvas);
    }
}
BENCHMARK(BM_DrawingEveryTileOnce)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The panel with 40 item tiles and the System section, in the style the benchmark's argument names, on
// the tall display, where every tile is in view.
platform::ui::FloatingPanel& presentPanel(benchmark::State& state, const std::vector<BarGroup>& items) {
    desktop();
    const TileStyle style = allTileStyles[static_cast<size_t>(state.range(0))];
    state.SetLabel(toString(style).toStdString());
    Preferences::shared().setTileStyle(style);
    BriselBar::shared().show(items, kTallAnchor, {}, {});
    platform::ui::FloatingPanel& panel = *BriselBar::shared().window();
    if (panel.frame().height() < BriselBar::shared().content()->measuredHeight())
        state.SkipWithError("the panel scrolls: not every tile is in view");
    return panel;
}

// One frame of the whole panel window as the window system is handed it.
void BM_DrawingThePanel(benchmark::State& state) {
    const std::vector<BarGroup> items = groups(40);
    platform::ui::FloatingPanel& panel = presentPanel(state, items);
    desktop().time.runFor(2);  // faded in and refitted
    QImage canvas(panel.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        panel.render(&canvas);
    }
    BriselBar::shared().hide();
    Preferences::shared().setTileStyle(TileStyle::dashboard);
}
BENCHMARK(BM_DrawingThePanel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// From the presentation to its first painted frame: the content built and laid out, the window sized
// and placed, and painted once.
void BM_PresentationToFirstFrame(benchmark::State& state) {
    const std::vector<BarGroup> items = groups(40);
    QImage canvas;
    for (auto _ : state) {
        platform::ui::FloatingPanel& panel = presentPanel(state, items);
        QCoreApplication::sendPostedEvents();
        if (canvas.size() != panel.size()) canvas = QImage(panel.size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        panel.render(&canvas);
        state.PauseTiming();
        BriselBar::shared().hide();
        desktop().time.runFor(0.01);
        state.ResumeTiming();
    }
    Preferences::shared().setTileStyle(TileStyle::dashboard);
}
BENCHMARK(BM_PresentationToFirstFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// Presentations and closes; the counters give the resident memory after the first 100 (when every
// cache is warm) and after all of them.
void BM_OpenAndClose(benchmark::State& state) {
    BenchDesktop& bench = desktop();
    const std::vector<BarGroup> items = groups(40);
    const int cycles = static_cast<int>(state.range(0));
    double warm = 0;
    double end = 0;
    for (auto _ : state) {
        for (int i = 0; i < cycles; ++i) {
            BriselBar::shared().show(items, kAnchor, {}, {});
            BriselBar::shared().hide();
            // Let the loop run as it would between two clicks: deferred deletions, refits, samples.
            bench.time.runFor(0.01);
            // The simulated desktop logs every location request the weather service makes (it retries
            // at each presentation while no forecast answers); that log is the desktop's, not the
            // panel's memory.
            bench.desktop->model().clearLog();
            if (i == 99) warm = residentMegabytes();
        }
        bench.time.runFor(2);
        end = residentMegabytes();
    }
    state.counters["rss_after_100_MB"] = warm;
    state.counters["rss_after_1000_MB"] = end;
    state.counters["growth_MB"] = end - warm;
}
BENCHMARK(BM_OpenAndClose)->Arg(1000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
