// runeart: draws the rune stone pictures (41 GIFs for each style of
// makeStyles(), ten today) and the program's other artwork into the data
// folder. Every run gives the same bytes.
//
//   runeart DATA_DIR [--stones] [--pictures] [--style N]
//
// With neither --stones nor --pictures both are drawn. --style N (1 to the
// number of styles) draws the stones of the Nth style only, and the other
// pictures only when --pictures asks for them too.

#include "gifwriter.h"
#include "pictures.h"
#include "quantize.h"
#include "runes.h"
#include "stone.h"
#include "styles.h"

#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace runeart;

namespace {

constexpr int kMaxStoneColours = 127; // plus the transparent one
constexpr double kDither = 0.45;

void writeStoneGif(Style& style, int state, const std::string& path) {
    StateRune sr = runeOfState(state);
    StoneSpec spec;
    spec.rune = sr.rune;
    spec.reversed = sr.reversed;
    FloatImage img = renderStone(style, spec);

    // GIF transparency is all or nothing: pixels at least half covered stay,
    // and the outline pixels darken a little in place of the lost blending.
    const size_t n = img.px.size();
    std::vector<Vec3> pixels(n);
    std::vector<bool> mask(n);
    std::vector<Vec3> opaque;
    for (size_t i = 0; i < n; ++i) {
        const Rgba& p = img.px[i];
        mask[i] = p.a >= 0.5;
        pixels[i] = p.c * (0.55 + 0.45 * p.a);
        if (mask[i]) opaque.push_back(pixels[i]);
    }
    std::vector<Rgb8> palette = buildPalette(opaque, kMaxStoneColours);
    std::vector<uint8_t> idx = mapToPalette(pixels, mask, img.width, img.height, palette, 1, 0, kDither);
    std::vector<Rgb8> full;
    full.push_back({0, 0, 0}); // index 0: transparent, round the stone
    full.insert(full.end(), palette.begin(), palette.end());
    writeGif(path, img.width, img.height, full, idx, 0);
}

int writeStones(const std::string& dataDir, int onlyStyle) {
    const auto styles = makeStyles();
    struct Job {
        int style, state;
    };
    std::vector<Job> jobs;
    for (int s = 0; s < int(styles.size()); ++s) {
        if (onlyStyle && s + 1 != onlyStyle) continue;
        std::filesystem::create_directories(dataDir + "/styles/" + styles[size_t(s)]->folder);
        for (int st = 0; st < kRuneStates; ++st) jobs.push_back({s, st});
    }
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex log;
    auto worker = [&] {
        for (;;) {
            size_t k = next++;
            if (k >= jobs.size()) return;
            const Job& j = jobs[k];
            auto style = styles[size_t(j.style)]->clone();
            char name[32];
            std::snprintf(name, sizeof name, "rune%02d.gif", j.state);
            std::string path = dataDir + "/styles/" + style->folder + "/" + name;
            try {
                writeStoneGif(*style, j.state, path);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> g(log);
                std::fprintf(stderr, "runeart: %s\n", e.what());
                ++failures;
            }
        }
    };
    unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    std::printf("runeart: %zu stone pictures written\n", jobs.size() - size_t(failures.load()));
    return failures ? 1 : 0;
}

int usage() {
    std::fprintf(stderr, "usage: runeart DATA_DIR [--stones] [--pictures] [--style N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The arguments are read before the application object exists and are
    // not handed to it: Qt takes -style, --style and a few more for itself.
    std::string dataDir;
    bool stones = false, pictures = false;
    int onlyStyle = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--stones")
            stones = true;
        else if (a == "--pictures")
            pictures = true;
        else if (a == "--style" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end || n < 1 || n > long(makeStyles().size())) return usage();
            onlyStyle = int(n);
        } else if (!a.empty() && a[0] != '-' && dataDir.empty())
            dataDir = a;
        else
            return usage();
    }
    if (dataDir.empty()) return usage();
    if (onlyStyle)
        stones = true;
    else if (!stones && !pictures)
        stones = pictures = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    int rc = 0;
    if (stones) rc |= writeStones(dataDir, onlyStyle);
    if (pictures) {
        try {
            std::filesystem::create_directories(dataDir + "/pictures");
            writePictures(dataDir + "/pictures");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "runeart: %s\n", e.what());
            rc = 1;
        }
    }
    return rc;
}
