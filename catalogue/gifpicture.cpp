/*
 * Decodes a GIF held in memory. giflib pulls the bytes through ReadBytes, and the first frame is
 * then clipped to the screen and copied row by row into an image that owns its pixels, so nothing
 * refers to giflib's memory after the return.
 */
#include "catalogue/gifpicture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tessivar {

namespace {

struct Reader {
    QByteArrayView bytes;
    qsizetype at = 0;
};

// Hands over fewer bytes than wanted near the end and 0 once none are left, which giflib takes as
// a failed read.
int ReadBytes(GifFileType* gif, GifByteType* into, int wanted) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(wanted, reader->bytes.size() - reader->at);
    if (n <= 0) return 0;
    std::memcpy(into, reader->bytes.data() + reader->at, static_cast<std::size_t>(n));
    reader->at += n;
    return static_cast<int>(n);
}

// Lets unique_ptr close the file on every return path, early ones included.
struct CloseGif {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

} // namespace

QImage DecodeGifPicture(QByteArrayView bytes) {
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&reader, ReadBytes, &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return QImage();
    const SavedImage& frame = gif->SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    // The frame's own colour map wins over the file's shared one.
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    const int width = gif->SWidth, height = gif->SHeight;
    if (!colours || !frame.RasterBits || width <= 0 || height <= 0 || desc.Width <= 0 || desc.Height <= 0)
        return QImage();
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif.get(), 0, &control);

    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) return QImage();
    // All 256 entries exist, so a pixel index beyond the colour map shows black.
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (int i = 0; i < std::min(colours->ColorCount, 256); ++i)
        table[i] = qRgb(colours->Colors[i].Red, colours->Colors[i].Green, colours->Colors[i].Blue);
    const int left = std::max(0, desc.Left), top = std::max(0, desc.Top);
    // A frame 30 wide at offset 4 on a screen 32 wide ends at 32, not 34, and 28 pixels of each
    // row are copied.
    const int right = std::min(width, desc.Left + desc.Width),
              bottom = std::min(height, desc.Top + desc.Height);
    const bool covers = left == 0 && top == 0 && right == width && bottom == height;
    int clear = control.TransparentColor;
    // What the frame does not cover is transparent, as the transparent colour is.
    if ((clear < 0 || clear > 255) && !covers) clear = std::min(colours->ColorCount, 255);
    if (clear >= 0 && clear <= 255) table[clear] = qRgba(0, 0, 0, 0);
    image.setColorTable(table);
    // Without full cover, clear is within 0..255 by now; with it, the copy below writes every
    // pixel.
    if (!covers) image.fill(static_cast<uint>(clear));
    // The right > left test keeps a frame lying wholly beside the screen from turning a negative
    // width into a huge copy length.
    for (int y = top; right > left && y < bottom; ++y) {
        // Source rows are desc.Width bytes apart, while QImage pads its rows, hence scanLine for
        // the target.
        const GifByteType* row = frame.RasterBits + static_cast<std::size_t>(y - desc.Top) * desc.Width;
        std::memcpy(image.scanLine(y) + left, row + (left - desc.Left),
                    static_cast<std::size_t>(right - left));
    }
    return image;
}

} // namespace tessivar
