// The settings window: opening it (the window, its root view and the General tab drawn and laid out),
// switching to the Menu bar tab with 40 detected items, and drawing a visible tab again after a
// preference change.

#include "BenchDesktop.h"
#include "base/Preferences.h"
#include "engines/ScannerModel.h"
#include "platform/api/Defaults.h"
#include "settings/SettingsEnvironment.h"
#include "settings/SettingsPage.h"
#include "settings/SettingsState.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QByteArray kDesktop = R"({ "displays": [{ "width": 1440, "height": 900 }] })";

std::vector<BarItem> fortyItems() {
    std::vector<BarItem> items;
    for (int i = 0; i < 40; ++i) {
        BarItem item;
        item.key = QStringLiteral("n:Status%1").arg(i);
        item.label = QStringLiteral("Application %1").arg(i);
        if (i % 3 == 0) {
            QImage picture(44, 22, QImage::Format_ARGB32_Premultiplied);
            picture.fill(QColor(40, 120, 200));
            item.image = picture;
        } else if (i % 3 == 1) {
            item.symbolName = QStringLiteral("wifi");
        }
        item.isApple = i % 5 == 0;
        items.push_back(item);
    }
    return items;
}

// One settings window as the controller makes it: the titled window with a root view in it.
struct OpenWindow {
    explicit OpenWindow(SettingsState& state)
        : window(QSize(SettingsView::tabViewSize.width(),
                       SettingsView::tabViewSize.height() + SettingsView::topPadding)) {
        auto* view = new SettingsView(SettingsEnvironment::standard(state));
        window.setContentView(view);
        root = view;
        window.makeKeyAndOrderFront();
        settle();
    }
    // What the toolkit does before the window is drawn: the layouts of every visible view.
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout* layout = root->currentPage()->layout()) layout->activate();
    }
    SettingsWindow window;
    SettingsView* root;
};

class Bench {
public:
    Bench() : desk(kDesktop) {
        Preferences::registerDefaults();
        ScannerModel::shared().setDetected(fortyItems());
        for (int i = 0; i < 40; i += 4) {
            Preferences::shared().setPlacement(QStringLiteral("n:Status%1").arg(i), ItemPlacement::bar);
        }
    }
    ~Bench() {
        ScannerModel::shared().setDetected({});
        platform::Defaults& defaults = platform::Defaults::standard();
        for (const auto& [key, value] : defaults.persistentDomain()) defaults.remove(key);
    }
    BenchDesktop desk;
};

void BM_OpenSettingsWindow(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        SettingsState settings;
        OpenWindow open(settings);
        benchmark::DoNotOptimize(open.root);
        state.PauseTiming();
        open.window.hide();
        state.ResumeTiming();
    }
}
// The first opening in the process, with the fonts and symbols still to load, and every later one.
BENCHMARK(BM_OpenSettingsWindow)
    ->Name("BM_OpenSettingsWindow/first")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchToMenuBarTabWithFortyItems(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        SettingsState settings;
        auto open = std::make_unique<OpenWindow>(settings);
        state.ResumeTiming();
        settings.setTab(SettingsTab::menubar);
        open->settle();
        state.PauseTiming();
        benchmark::DoNotOptimize(open->root->currentPage());
        open.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = 40;
}
BENCHMARK(BM_SwitchToMenuBarTabWithFortyItems)->Unit(benchmark::kMillisecond);

// A preference changes while a tab is on screen: the change is stored and announced, and the tab reads
// every stored value and text again.
void redrawAfterChange(benchmark::State& state, SettingsTab tab, bool paint = false) {
    Bench bench;
    SettingsState settings;
    OpenWindow open(settings);
    settings.setTab(tab);
    open.settle();
    SettingsPage* page = open.root->currentPage();
    QImage canvas(open.window.size(), QImage::Format_ARGB32_Premultiplied);
    bool hidden = false;
    for (auto _ : state) {
        hidden = !hidden;
        Preferences::shared().setItemHidden(QStringLiteral("sys.cpu"), hidden);
        page->redraw();
        open.settle();
        if (paint) open.window.render(&canvas);
    }
}

void BM_RedrawGeneralTabAfterAChange(benchmark::State& state) {
    redrawAfterChange(state, SettingsTab::general);
}
BENCHMARK(BM_RedrawGeneralTabAfterAChange)->Unit(benchmark::kMicrosecond);

void BM_RedrawMenuBarTabWithFortyItemsAfterAChange(benchmark::State& state) {
    redrawAfterChange(state, SettingsTab::menubar);
}
BENCHMARK(BM_RedrawMenuBarTabWithFortyItemsAfterAChange)->Unit(benchmark::kMicrosecond);

// The same with the whole window painted again (a change repaints only the controls whose value changed).
void BM_RedrawAndPaintMenuBarTabAfterAChange(benchmark::State& state) {
    redrawAfterChange(state, SettingsTab::menubar, true);
}
BENCHMARK(BM_RedrawAndPaintMenuBarTabAfterAChange)->Unit(benchmark::kMicrosecond);

void BM_RedrawLanguageTabAfterAChange(benchmark::State& state) {
    redrawAfterChange(state, SettingsTab::language);
}
BENCHMARK(BM_RedrawLanguageTabAfterAChange)->Unit(benchmark::kMicrosecond);

}  // namespace
