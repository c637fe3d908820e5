/*
 * Turns a palette and row-by-row indices into a GIF through giflib. The table size is settled
 * before the file is opened, then the blocks go out in the order the format needs: screen,
 * graphics control, image, pixels. Each error exit after the map is made frees it before throwing.
 */
#include "gifwriter.h"

#include <gif_lib.h>
#include <stdexcept>
#include <sys/stat.h>

namespace runeart {

void writeGif(const std::string& path, int width, int height, const std::vector<Rgb8>& palette,
              const std::vector<uint8_t>& indices, int transparentIndex) {
    // The table size must be a power of two: 17 colours give 5 bits and 32 entries, 256 give 8.
    int bits = 4;
    while ((1 << bits) < int(palette.size())) ++bits;
    if (bits > 8) throw std::runtime_error("palette too large for " + path);
    const int size = 1 << bits;

    std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    if (!map) throw std::runtime_error("cannot make a colour map");

    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
    if (!gif) {
        GifFreeMapObject(map);
        throw std::runtime_error("cannot open " + path + ": " + GifErrorString(err));
    }
    EGifSetGifVersion(gif, true);
    // The error code is read before closing, because closing frees the handle that holds it.
    auto fail = [&](const char* what) {
        int e = gif->Error;
        EGifCloseFile(gif, nullptr);
        GifFreeMapObject(map);
        throw std::runtime_error(std::string(what) + " " + path + ": " + GifErrorString(e));
    };
    if (EGifPutScreenDesc(gif, width, height, bits, transparentIndex, map) == GIF_ERROR)
        fail("screen descriptor");

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = transparentIndex;
    GifByteType ext[4];
    size_t len = EGifGCBToExtension(&gcb, ext);
    // Applies to the image that follows, so it has to precede the image descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_ERROR) fail("graphics control");

    // The null map makes the image use the global table.
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) fail("image descriptor");
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // `indices` must hold at least width * height entries, top row first.
        for (int x = 0; x < width; ++x) row[size_t(x)] = indices[size_t(y) * size_t(width) + size_t(x)];
        if (EGifPutLine(gif, row.data(), width) == GIF_ERROR) fail("pixels");
    }
    if (EGifCloseFile(gif, &err) == GIF_ERROR) {
        GifFreeMapObject(map);
        throw std::runtime_error("cannot finish " + path + ": " + GifErrorString(err));
    }
    GifFreeMapObject(map);
    chmod(path.c_str(), 0644);
}

} // namespace runeart
