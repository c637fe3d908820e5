// Where a user feels the program: the tables, the cast, the layout, the pictures, a cast on
// the real main window, a hover, a style change and a resize.
#include "bench/textwindow.h"
#include "casting/runemain.h"
#include "casting/spreadlayout.h"
#include "catalogue/cast.h"
#include "catalogue/picturestyles.h"
#include "catalogue/shared.h"
#include "records/clipboardtext.h"
#include "records/prnspread.h"
#include "records/spreadfile.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tessivar;

namespace {

RuneMain& Window() {
    static RuneMain* w = [] {
        auto* m = new RuneMain;
        m->Form_Load();
        m->showNormal();
        m->resize(1200, 900);
        QCoreApplication::processEvents();
        return m;
    }();
    return *w;
}

// Resizes a window and waits until it has painted at its new size: on a real X server the
// new size comes back from the server before anything is drawn.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window)
            painted = true;
        return false;
    }
    QWidget* window = nullptr;
    bool painted = false;
};

void ResizeAndWait(QWidget& w, QSize size) {
    static PaintWatch watch;
    static bool installed = false;
    if (!installed) qApp->installEventFilter(&watch);
    installed = true;
    watch.window = &w;
    watch.painted = false;
    w.resize(size);
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_LoadRuneTables(benchmark::State& state) {
    for (auto _ : state) LoadRuneTables();
}
BENCHMARK(BM_LoadRuneTables);

void BM_ShuffleRunes(benchmark::State& state) {
    SpreadRunes runes{};
    for (auto _ : state) {
        ShuffleRunes(runes);
        benchmark::DoNotOptimize(runes.data());
    }
}
BENCHMARK(BM_ShuffleRunes);

void BM_LayoutSpreads(benchmark::State& state) {
    ControlPlaces places = DesignPlaces();
    for (auto _ : state) {
        LayoutSpreads(15480, 12300, places);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayoutSpreads);

// A whole style: loaded, and each of its 41 pictures asked for.
void BM_LoadPictureStyle(benchmark::State& state) {
    int k = 0;
    for (auto _ : state) {
        StyleIndex = static_cast<std::int16_t>(k++ % StyleCount);
        LoadPictureStyle();
        for (int s = 0; s < RuneStateCount; ++s) benchmark::DoNotOptimize(Image1[s].cacheKey());
    }
    StyleIndex = 0;
    LoadPictureStyle();
}
BENCHMARK(BM_LoadPictureStyle)->Unit(benchmark::kMillisecond);

void BM_CastAndDisplay(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    for (auto _ : state) {
        w.Command1_Click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CastAndDisplay)->Unit(benchmark::kMicrosecond);

// The program's own work of a cast, without the toolkit's painting that follows it.
void BM_CastOwnWork(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    for (auto _ : state) w.Command1_Click();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_CastOwnWork)->Unit(benchmark::kMicrosecond);

// The program's own work of a hover, without the painting that follows it.
void BM_HoverOwnWork(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    w.Command1_Click();
    const char* images[] = {"imgRcPast", "imgRcNow"};
    int i = 0;
    for (auto _ : state) w.PositionImage_MouseMove(QString::fromLatin1(images[i++ & 1]));
    QCoreApplication::processEvents();
}
BENCHMARK(BM_HoverOwnWork)->Unit(benchmark::kMicrosecond);

void BM_HoverOneRune(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    w.Command1_Click();
    const char* images[] = {"imgRcPast", "imgRcNow"};
    int i = 0;
    for (auto _ : state) {
        w.PositionImage_MouseMove(QString::fromLatin1(images[i++ & 1]));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_HoverOneRune)->Unit(benchmark::kMicrosecond);

void BM_StyleChange(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    w.Command1_Click();
    int k = 0;
    for (auto _ : state) {
        StyleIndex = static_cast<std::int16_t>(k++ % StyleCount);
        LoadPictureStyle();
        w.RefreshSpreadPictures();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_StyleChange)->Unit(benchmark::kMillisecond);

void BM_Resize(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::ThreeLife);
    w.Command1_Click();
    int i = 0;
    for (auto _ : state) ResizeAndWait(w, QSize(1000 + (i++ & 1) * 100, 800));
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMicrosecond);

// The floor for a resize: a window that draws one line of text, resized the same way.
void BM_ResizeTextWindow(benchmark::State& state) {
    static bench::TextWindow* w = [] {
        auto* t = new bench::TextWindow;
        t->showNormal();
        t->resize(1200, 900);
        QCoreApplication::processEvents();
        return t;
    }();
    w->show();
    int i = 0;
    for (auto _ : state) ResizeAndWait(*w, QSize(1000 + (i++ & 1) * 100, 800));
    w->hide();
}
BENCHMARK(BM_ResizeTextWindow)->Unit(benchmark::kMicrosecond);

const SpreadFile& SampleFile() {
    static const SpreadFile file = [] {
        SpreadFile f;
        f.spreadName = SpreadNames::RunicCross;
        f.runes = {12, 27, 9, 40, 8, 21};
        f.description =
            BuildSpreadDescription(QStringLiteral("Will the new job suit me?"),
                                   QStringLiteral("Cast after the interview."), QDateTime::currentDateTime());
        return f;
    }();
    return file;
}

void BM_WriteSpreadFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reading.spd"));
    for (auto _ : state) benchmark::DoNotOptimize(WriteSpreadFile(path, SampleFile()));
}
BENCHMARK(BM_WriteSpreadFile)->Unit(benchmark::kMicrosecond);

void BM_ReadSpreadFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reading.spd"));
    WriteSpreadFile(path, SampleFile());
    for (auto _ : state) benchmark::DoNotOptimize(ReadSpreadFile(path));
}
BENCHMARK(BM_ReadSpreadFile)->Unit(benchmark::kMicrosecond);

void BM_ClipboardText(benchmark::State& state) {
    SpreadRunes runes{};
    ShuffleRunes(runes);
    for (auto _ : state) benchmark::DoNotOptimize(SpreadClipboardText(SpreadNames::RunicCross, runes));
}
BENCHMARK(BM_ClipboardText)->Unit(benchmark::kMicrosecond);

// Six pages of a Runic Cross to a PDF file, the readers run per page.
void BM_PrintRunicCross(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    w.Command1_Click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cross.pdf"));
    PrinterSource() = [pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    for (auto _ : state) {
        PrnSpreadWindow();
        w.PrintSpread();
    }
    ResetPrinterSource();
}
BENCHMARK(BM_PrintRunicCross)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless told otherwise (tools/bench.sh also runs it on a real X server).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    LoadRuneTables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
