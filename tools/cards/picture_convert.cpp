#include "picture_convert.h"

#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cards {

namespace {

const int kMaxWidth = 640, kMaxHeight = 480;
// Larger pictures are refused before decoding: a few bytes can claim one that fills the memory.
const uint64_t kMaxPixels = 64u * 1024 * 1024;

// Rows follow each other without padding, so pixel x of row y starts at (y * width + x) * 3; Fit
// and BmpOf count on that.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 3 bytes a pixel (red, green, blue)
};

// The product is taken in 64 bits, so two 32-bit sides cannot wrap round to a small number.
// 8192x8192 is exactly the limit and passes.
bool SizeFits(uint64_t width, uint64_t height, std::string* problem) {
    if (width == 0 || height == 0 || width * height > kMaxPixels) {
        *problem = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return false;
    }
    return true;
}

bool DecodePng(const std::string& bytes, Rgb* out, std::string* problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        *problem = std::string("a damaged PNG file (") + image.message + ")";
        return false;
    }
    // The reader still holds memory here, because png_image_finish_read, which releases it, is not
    // reached.
    if (!SizeFits(image.width, image.height, problem)) {
        png_image_free(&image);
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which works out the byte count from it.
    image.format = PNG_FORMAT_RGB;
    out->width = int(image.width);
    out->height = int(image.height);
    out->pixels.resize(PNG_IMAGE_SIZE(image));
    png_color white = {255, 255, 255};  // transparent parts are shown on white, as the cards draw them
    if (!png_image_finish_read(&image, &white, out->pixels.data(), 0, nullptr)) {
        *problem = std::string("a damaged PNG file (") + image.message + ")";
        return false;
    }
    return true;
}

// The size a picture of width x height is shrunk to, to fit 640x480.
void FitSize(int width, int height, int* fit_width, int* fit_height) {
    if (width <= kMaxWidth && height <= kMaxHeight) {
        *fit_width = width;
        *fit_height = height;
        return;
    }
    const double scale = std::min(double(kMaxWidth) / width, double(kMaxHeight) / height);
    *fit_width = std::clamp(int(width * scale + 0.5), 1, kMaxWidth);
    *fit_height = std::clamp(int(height * scale + 0.5), 1, kMaxHeight);
}

// A large JPEG is decoded straight at the smallest of libjpeg-turbo's DCT scales (1/8, 1/4, ...) that
// still covers the size it is shrunk to, instead of whole and then shrunk.
bool DecodeJpeg(const std::string& bytes, Rgb* out, std::string* problem) {
    tjhandle tj = tjInitDecompress();
    if (!tj) {
        *problem = "no memory for the JPEG decoder";
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    bool ok = tjDecompressHeader3(tj, data, (unsigned long)bytes.size(), &width, &height, &subsampling, &colorspace) ==
              0;
    if (!ok) *problem = std::string("a damaged JPEG file (") + tjGetErrorStr2(tj) + ")";
    ok = ok && SizeFits(uint64_t(width), uint64_t(height), problem);
    if (ok) {
        int fit_width = 0, fit_height = 0, factors = 0;
        FitSize(width, height, &fit_width, &fit_height);
        out->width = width;
        out->height = height;
        const tjscalingfactor* scales = tjGetScalingFactors(&factors);
        for (int i = 0; scales && i < factors; i++) {
            const int w = TJSCALED(width, scales[i]), h = TJSCALED(height, scales[i]);
            if (w >= fit_width && h >= fit_height &&
                uint64_t(w) * uint64_t(h) < uint64_t(out->width) * uint64_t(out->height)) {
                out->width = w;
                out->height = h;
            }
        }
        out->pixels.resize(size_t(out->width) * size_t(out->height) * 3);
        if (tjDecompress2(tj, data, (unsigned long)bytes.size(), out->pixels.data(), out->width, 0, out->height,
                          TJPF_RGB, 0) != 0 &&
            tjGetErrorCode(tj) == TJERR_FATAL) {
            *problem = std::string("a damaged JPEG file (") + tjGetErrorStr2(tj) + ")";
            ok = false;
        }
    }
    tjDestroy(tj);
    return ok;
}

// A read position in bytes owned by the caller. giflib keeps a pointer to it, so it must live
// until DGifCloseFile.
struct GifInput {
    const std::string* bytes;
    size_t at;
};

// Near the end it returns fewer than n bytes, which giflib takes as a read error, so a truncated
// file fails.
int ReadGifBytes(GifFileType* gif, GifByteType* into, int n) {
    auto* in = static_cast<GifInput*>(gif->UserData);
    const size_t take = std::min(size_t(n), in->bytes->size() - in->at);
    std::memcpy(into, in->bytes->data() + in->at, take);
    in->at += take;
    return int(take);
}

// giflib's words for its error codes; it has none for some.
std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

// The first frame's indices, read line by line (interlaced frames in their four passes); false when
// the frame is damaged or larger than the screen it is drawn on could ever need.
bool ReadGifFrame(GifFileType* gif, std::vector<GifPixelType>* indices) {
    const GifImageDesc& d = gif->Image;
    if (d.Width <= 0 || d.Height <= 0 || uint64_t(d.Width) * uint64_t(d.Height) > kMaxPixels) return false;
    indices->resize(size_t(d.Width) * size_t(d.Height));
    auto line = [&](int y) { return DGifGetLine(gif, &(*indices)[size_t(y) * size_t(d.Width)], d.Width) == GIF_OK; };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; y++)
            if (!line(y)) return false;
        return true;
    }
    // In a frame of 10 rows the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
    // and 9.
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++)
        for (int y = start[pass]; y < d.Height; y += step[pass])
            if (!line(y)) return false;
    return true;
}

// The first frame of a GIF, on white where it is transparent or does not reach. Only that frame is
// decoded: an animation's others are never shown.
bool DecodeGif(const std::string& bytes, Rgb* out, std::string* problem) {
    GifInput input{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadGifBytes, &error);
    if (!gif) {
        *problem = std::string("a damaged GIF file (") + GifError(error) + ")";
        return false;
    }
    bool ok = SizeFits(uint64_t(std::max(gif->SWidth, 0)), uint64_t(std::max(gif->SHeight, 0)), problem);
    GraphicsControlBlock control;
    // This stays in force when no graphics control block comes before the frame.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    std::vector<GifPixelType> indices;
    bool frame = false;
    while (ok && !frame) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK || type == TERMINATE_RECORD_TYPE) {
            ok = false;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            // The first sub-block begins with its length, so the control data starts at block + 1.
            // The other sub-blocks must be read through too, or the next record type would be
            // taken from the middle of the extension.
            ok = DGifGetExtension(gif, &code, &block) == GIF_OK;
            if (ok && code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &control);
            while (ok && block) ok = DGifGetExtensionNext(gif, &block) == GIF_OK;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            ok = DGifGetImageDesc(gif) == GIF_OK && ReadGifFrame(gif, &indices);
            frame = ok;
        }
    }
    if (!ok && problem->empty()) *problem = std::string("a damaged GIF file (") + GifError(gif->Error) + ")";
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (ok && !map) {
        *problem = "a GIF file without colours";
        ok = false;
    }
    if (ok) {
        out->width = gif->SWidth;
        out->height = gif->SHeight;
        out->pixels.assign(size_t(out->width) * size_t(out->height) * 3, 255);
        for (int y = 0; y < d.Height; y++) {
            for (int x = 0; x < d.Width; x++) {
                const int sx = d.Left + x, sy = d.Top + y;
                // The frame may stick out of the screen: at Left 5 with Width 6 on a screen 8
                // wide, columns 3 to 5 are dropped.
                if (sx < 0 || sy < 0 || sx >= out->width || sy >= out->height) continue;
                const int index = indices[size_t(y) * size_t(d.Width) + size_t(x)];
                if (index == control.TransparentColor || index >= map->ColorCount) continue;
                uint8_t* p = &out->pixels[(size_t(sy) * size_t(out->width) + size_t(sx)) * 3];
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
            }
        }
    }
    // Closing frees the colour tables that map points to, so it comes after their last use.
    DGifCloseFile(gif, &error);
    return ok;
}

// The source pixels [first, last) that new pixel i of n covers, of a row or column of size pixels.
std::vector<int> Spans(int size, int n) {
    // Returns n + 1 bounds from 0 to size. Going from 1000 pixels to 640 they start 0, 1, 3, 4, so
    // new pixel 1 averages source pixels 1 and 2. n must not exceed size, which holds because Fit
    // only shrinks.
    std::vector<int> bounds(size_t(n) + 1);
    for (int i = 0; i <= n; i++) bounds[size_t(i)] = int(int64_t(i) * size / n);
    for (int i = 0; i < n; i++) bounds[size_t(i) + 1] = std::max(bounds[size_t(i) + 1], bounds[size_t(i)] + 1);
    return bounds;
}

void Put16(std::string* s, unsigned v) {
    s->push_back(char(v & 0xFF));
    s->push_back(char((v >> 8) & 0xFF));
}

void Put32(std::string* s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A bottom-up 24-bit BMP of width x height, its pixels left for the caller: file header, 40-byte
// information header, rows padded to four bytes.
std::string BmpHeader(int width, int height, uint32_t* row) {
    *row = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t image = *row * uint32_t(height);
    std::string bmp = "BM";
    bmp.reserve(54 + image);
    Put32(&bmp, 54 + image);
    Put32(&bmp, 0);
    Put32(&bmp, 54);
    Put32(&bmp, 40);
    Put32(&bmp, uint32_t(width));
    Put32(&bmp, uint32_t(height));
    Put16(&bmp, 1);
    Put16(&bmp, 24);
    Put32(&bmp, 0);  // BI_RGB
    Put32(&bmp, image);
    Put32(&bmp, 2835);  // 72 dots an inch
    Put32(&bmp, 2835);
    Put32(&bmp, 0);
    Put32(&bmp, 0);
    bmp.resize(54 + image, '\0');
    return bmp;
}

// The picture as a BMP, shrunk to fit 640x480 where larger, each new pixel the average of the pixels
// it covers. The shrunk rows go straight into the file's.
std::string BmpOf(const Rgb& in) {
    uint32_t row = 0;
    if (in.width <= kMaxWidth && in.height <= kMaxHeight) {
        std::string bmp = BmpHeader(in.width, in.height, &row);
        char* out = &bmp[54];
        for (int y = in.height - 1; y >= 0; y--, out += row) {
            const uint8_t* p = &in.pixels[size_t(y) * size_t(in.width) * 3];
            for (int x = 0; x < in.width; x++, p += 3) {
                out[x * 3] = char(p[2]);
                out[x * 3 + 1] = char(p[1]);
                out[x * 3 + 2] = char(p[0]);
            }
        }
        return bmp;
    }
    int width = 0, height = 0;
    FitSize(in.width, in.height, &width, &height);
    std::string bmp = BmpHeader(width, height, &row);
    const std::vector<int> xs = Spans(in.width, width), ys = Spans(in.height, height);
    std::vector<uint32_t> rows(size_t(in.width) * 3);
    for (int y = 0; y < height; y++) {
        // Sum the covered rows column by column, then each new pixel's columns.
        std::fill(rows.begin(), rows.end(), 0);
        for (int sy = ys[size_t(y)]; sy < ys[size_t(y) + 1]; sy++) {
            const uint8_t* p = &in.pixels[size_t(sy) * size_t(in.width) * 3];
            for (size_t i = 0; i < rows.size(); i++) rows[i] += p[i];
        }
        const uint32_t span = uint32_t(ys[size_t(y) + 1] - ys[size_t(y)]);
        char* o = &bmp[54 + size_t(height - 1 - y) * row];
        for (int x = 0; x < width; x++, o += 3) {
            uint32_t sum[3] = {0, 0, 0};
            for (int sx = xs[size_t(x)]; sx < xs[size_t(x) + 1]; sx++)
                for (int c = 0; c < 3; c++) sum[c] += rows[size_t(sx) * 3 + size_t(c)];
            const uint32_t n = span * uint32_t(xs[size_t(x) + 1] - xs[size_t(x)]);
            for (int c = 0; c < 3; c++) o[2 - c] = char(uint8_t((sum[c] + n / 2) / n));  // BMP keeps blue first
        }
    }
    return bmp;
}

bool StartsWith(const std::string& bytes, const char* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

}  // namespace

bool PictureToBmp(const std::string& bytes, std::string* bmp, std::string* problem) {
    if (StartsWith(bytes, "BM", 2) && bytes.size() >= 54) {
        *bmp = bytes;  // the cards show BMP files themselves
        return true;
    }
    Rgb picture;
    bool ok = false;
    if (StartsWith(bytes, "\x89PNG", 4)) ok = DecodePng(bytes, &picture, problem);
    else if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) ok = DecodeJpeg(bytes, &picture, problem);
    else if (StartsWith(bytes, "GIF8", 4)) ok = DecodeGif(bytes, &picture, problem);
    else *problem = "not a PNG, JPEG, GIF or BMP picture";
    if (!ok) return false;
    *bmp = BmpOf(picture);
    return true;
}

}  // namespace cards
