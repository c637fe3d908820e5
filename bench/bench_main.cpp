// Where a user feels the program: the tables, the cast, the layout, the pictures, a cast on
// the real main window (called directly, and as a real click on "Cast Runes"), a hover
// (called directly, and as a real pointer move over a stone), a style change and a resize.
// Every benchmark that times a paint counts the paints and fails loudly when a run of it
// drew nothing: a figure of something that did not happen is no figure.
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
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace tessivar;

namespace {

RuneMain& Window() {
    static RuneMain* w = [] {
        auto* m = new RuneMain;
        m->Form_Load();
        m->showNormal();
        m->resize(1200, 900);
        // On screen and painted once before anything is timed.
        if (!QTest::qWaitForWindowExposed(m))
            std::fprintf(stderr, "tessivar_bench: the main window is not on screen\n");
        QCoreApplication::processEvents();
        return m;
    }();
    return *w;
}

// Counts the paints of one window's widgets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& window) : window_(&window) { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window_)
            ++paints;
        return false;
    }
    int paints = 0;

private:
    QWidget* window_;
};

int failedChecks = 0;

// Marks a benchmark's figure as void, says why on standard error and fails the run.
void Fail(benchmark::State& state, const char* benchmark, const std::string& why) {
    std::fprintf(stderr, "tessivar_bench: %s: %s\n", benchmark, why.c_str());
    state.SkipWithError(why.c_str());
    ++failedChecks;
}

// The check of a benchmark that times a paint: every run of it must have painted the window.
class PaintCheck {
public:
    PaintCheck(benchmark::State& state, const char* benchmark, QWidget& window)
        : state_(state), benchmark_(benchmark), count_(window) {
        // What the set-up left to paint is painted before the count begins.
        QCoreApplication::processEvents();
        count_.paints = 0;
    }
    // Around each timed run.
    void before() { paintsBefore_ = count_.paints; }
    void after() {
        ++runs_;
        if (count_.paints == paintsBefore_) ++unpainted_;
    }
    ~PaintCheck() {
        if (unpainted_ == 0 && runs_ > 0) return;
        Fail(state_, benchmark_,
             std::to_string(unpainted_) + " of " + std::to_string(runs_) +
                 " runs painted nothing: this figure measured no paint");
    }

private:
    benchmark::State& state_;
    const char* benchmark_;
    PaintCount count_;
    int paintsBefore_ = 0;
    int runs_ = 0;
    int unpainted_ = 0;
};

// Resizes a window and waits until it has painted at its new size: on a real X server the
// new size comes back from the server before anything is drawn. Gives up after 200 ms,
// which the paint check then reports.
void ResizeAndWait(QWidget& w, QSize size, const PaintCount& count) {
    const int before = count.paints;
    w.resize(size);
    QElapsedTimer waited;
    waited.start();
    while (count.paints == before && waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Each resize goes to the size the window does not have: one to the size it has already
// would change and paint nothing.
QSize OtherSize(const QWidget& w) { return {w.width() == 1000 ? 1100 : 1000, 800}; }

// Where a control's middle is in its window, as the window system reports a pointer there.
QPoint MiddleInWindow(const QWidget& control) {
    return control.mapTo(control.window(), control.rect().center());
}

void BM_LoadRuneTables(benchmark::State& state) {
    // Repeats a load that main has already done once before the benchmarks start.
    for (auto _ : state) LoadRuneTables();
}
BENCHMARK(BM_LoadRuneTables);

void BM_ShuffleRunes(benchmark::State& state) {
    SpreadRunes runes{};
    for (auto _ : state) {
        ShuffleRunes(runes);
        // Counts as a use of the array, so the compiler cannot drop a shuffle whose result nobody
        // reads.
        benchmark::DoNotOptimize(runes.data());
    }
}
BENCHMARK(BM_ShuffleRunes);

void BM_LayoutSpreads(benchmark::State& state) {
    // Made once, outside the loop, so that only the layout is timed.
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
    // The window's first cast shows its stones for the first time, and paints them later;
    // that start is not what is timed here.
    w.Command1_Click();
    QTest::qWait(50);
    PaintCheck check(state, __func__, w);
    for (auto _ : state) {
        check.before();
        w.Command1_Click();
        QCoreApplication::processEvents();
        check.after();
    }
}
BENCHMARK(BM_CastAndDisplay)->Unit(benchmark::kMicrosecond);

// A cast as the user makes it: a click on "Cast Runes" at its middle, handed to the window
// as the window system hands it on, which finds the button under the pointer.
void BM_CastByClick(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    auto* button = w.findChild<QPushButton*>(QStringLiteral("Command1"));
    const QPoint at = MiddleInWindow(*button);
    int casts = 0;
    const auto counting = QObject::connect(button, &QPushButton::clicked, [&casts] { ++casts; });
    {
        PaintCheck check(state, __func__, w);
        for (auto _ : state) {
            check.before();
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QCoreApplication::processEvents();
            check.after();
        }
    }
    QObject::disconnect(counting);
    if (casts != state.iterations())
        Fail(state, __func__,
             std::to_string(state.iterations() - casts) + " clicks did not reach \"Cast Runes\"");
}
BENCHMARK(BM_CastByClick)->Unit(benchmark::kMicrosecond);

// The program's own work of a cast, without the toolkit's painting that follows it.
void BM_CastOwnWork(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    for (auto _ : state) w.Command1_Click();
    // The loop has ended and the clock stopped: repaints still waiting are delivered here, so the
    // next benchmark does not pay for them.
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
    // i & 1 gives 0, 1, 0, so the pointer goes to imgRcPast, imgRcNow, imgRcPast and no pass
    // repeats the image before it. Making the QString is part of the time.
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
    PaintCheck check(state, __func__, w);
    for (auto _ : state) {
        check.before();
        w.PositionImage_MouseMove(QString::fromLatin1(images[i++ & 1]));
        QCoreApplication::processEvents();
        check.after();
    }
}
BENCHMARK(BM_HoverOneRune)->Unit(benchmark::kMicrosecond);

// A hover as the user makes it: the pointer moves from the middle of one stone to the middle
// of the other, handed to the window as the window system hands it on.
void BM_HoverByPointer(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    w.Command1_Click();
    QCoreApplication::processEvents();
    const QPoint stones[] = {MiddleInWindow(*w.findChild<QWidget*>(QStringLiteral("imgRcPast"))),
                             MiddleInWindow(*w.findChild<QWidget*>(QStringLiteral("imgRcNow")))};
    // From the bare window, which lets a reading show again.
    QTest::mouseMove(w.windowHandle(), QPoint(2, w.height() - 2));
    int i = 0;
    PaintCheck check(state, __func__, w);
    for (auto _ : state) {
        check.before();
        QTest::mouseMove(w.windowHandle(), stones[i++ & 1]);
        QCoreApplication::processEvents();
        check.after();
    }
}
BENCHMARK(BM_HoverByPointer)->Unit(benchmark::kMicrosecond);

void BM_StyleChange(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::RunicCross);
    w.Command1_Click();
    int k = 0;
    PaintCheck check(state, __func__, w);
    for (auto _ : state) {
        check.before();
        StyleIndex = static_cast<std::int16_t>(k++ % StyleCount);
        LoadPictureStyle();
        w.RefreshSpreadPictures();
        QCoreApplication::processEvents();
        check.after();
    }
}
BENCHMARK(BM_StyleChange)->Unit(benchmark::kMillisecond);

void BM_Resize(benchmark::State& state) {
    RuneMain& w = Window();
    w.ChooseSpread(SpreadNames::ThreeLife);
    w.Command1_Click();
    PaintCheck check(state, __func__, w);
    PaintCount count(w);
    for (auto _ : state) {
        check.before();
        ResizeAndWait(w, OtherSize(w), count);
        check.after();
    }
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMicrosecond);

// The floor for a resize: a window that draws one line of text, resized the same way.
void BM_ResizeTextWindow(benchmark::State& state) {
    static bench::TextWindow* w = [] {
        auto* t = new bench::TextWindow;
        t->showNormal();
        t->resize(1200, 900);
        if (!QTest::qWaitForWindowExposed(t))
            std::fprintf(stderr, "tessivar_bench: the text window is not on screen\n");
        QCoreApplication::processEvents();
        return t;
    }();
    w->show();
    {
        PaintCheck check(state, __func__, *w);
        PaintCount count(*w);
        for (auto _ : state) {
            check.before();
            ResizeAndWait(*w, OtherSize(*w), count);
            check.after();
        }
    }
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
    // The path stays the same, so passes after the first write over an existing file. The folder
    // goes when dir leaves scope.
    for (auto _ : state) benchmark::DoNotOptimize(WriteSpreadFile(path, SampleFile()));
}
BENCHMARK(BM_WriteSpreadFile)->Unit(benchmark::kMicrosecond);

void BM_ReadSpreadFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reading.spd"));
    // Written once before the clock starts, so that the loop has a file to read.
    WriteSpreadFile(path, SampleFile());
    for (auto _ : state) benchmark::DoNotOptimize(ReadSpreadFile(path));
}
BENCHMARK(BM_ReadSpreadFile)->Unit(benchmark::kMicrosecond);

void BM_ClipboardText(benchmark::State& state) {
    SpreadRunes runes{};
    // One shuffle for the whole run: each pass formats the same runes.
    ShuffleRunes(runes);
    for (auto _ : state) benchmark::DoNotOptimize(SpreadClipboardText(SpreadNames::RunicCross, runes));
}
BENCHMARK(BM_ClipboardText)->Unit(benchmark::kMicrosecond);

// Six pages of a Runic Cross to a PDF file, the readers run per page; each run must leave
// a file.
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
    int unprinted = 0;
    for (auto _ : state) {
        QFile::remove(pdf);
        PrnSpreadWindow();
        w.PrintSpread();
        if (QFileInfo(pdf).size() == 0) ++unprinted;
    }
    ResetPrinterSource();
    if (unprinted > 0) Fail(state, __func__, std::to_string(unprinted) + " runs printed nothing");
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
    // A benchmark that measured nothing fails the run.
    return failedChecks > 0 ? 1 : 0;
}
