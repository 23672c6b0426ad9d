// JPEG through libjpeg: grey, colour and CMYK files, refused when any pixel would be made up.

#include "platform/pictures/header_reading.h"
#include "platform/pictures/picture_decoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

// jpeglib.h needs <cstdio> first; jerror.h names the warning codes.
#include <jerror.h>

namespace platform {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool damaged;
};

// The library's default would print and exit the process.
void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// The warnings after which the library makes up the pixels it could not read (grey, or the
// colour of the last block): the picture is damaged. Others (an unknown revision, stray bytes
// between segments) leave every pixel as the file holds it.
bool losesPixels(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:       // the file ends inside the scan
    case JWRN_HIT_MARKER:     // a marker (the end marker too) stands where scan data was due
    case JWRN_MUST_RESYNC:    // a restart marker out of its place
    case JWRN_HUFF_BAD_CODE:  // scan data that decodes to no code
    case JWRN_ARITH_BAD_CODE: // the same, arithmetic coding
        return true;
    default:
        return false;
    }
}

void onJpegMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && losesPixels(errors->manager.msg_code)) errors->damaged = true;
}

void discardJpegMessage(j_common_ptr) {}

// Owns the decompressor; destroying one that was never created (all zero) is harmless.
struct JpegSession {
    jpeg_decompress_struct info;
    JpegErrors errors;
    JpegSession() {
        std::memset(&info, 0, sizeof info);
        std::memset(&errors, 0, sizeof errors);
    }
    ~JpegSession() { jpeg_destroy_decompress(&info); }
};

std::uint32_t cmykToArgb(const JSAMPLE* cmyk, bool inverted) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    // Adobe files store the inks inverted: the value is the share of white left.
    return argb(255, c * k / 255, m * k / 255, y * k / 255);
}

std::uint32_t sampleToArgb(const JSAMPLE* pixel, J_COLOR_SPACE space, bool inverted) {
    switch (space) {
    case JCS_GRAYSCALE:
        return argb(255, pixel[0], pixel[0], pixel[0]);
    case JCS_CMYK:
        return cmykToArgb(pixel, inverted);
    default:
        return argb(255, pixel[0], pixel[1], pixel[2]);
    }
}

// As with PNG, nothing with a destructor is made between setjmp and the end.
bool readJpeg(JpegSession& session, const std::string& bytes, Picture& picture) {
    jpeg_decompress_struct* info = &session.info;
    info->err = jpeg_std_error(&session.errors.manager);
    session.errors.manager.error_exit = onJpegError;
    session.errors.manager.emit_message = onJpegMessage;
    session.errors.manager.output_message = discardJpegMessage;
    if (setjmp(session.errors.jump)) return false;

    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    // Checked before jpeg_start_decompress: for a progressive file it takes and fills memory
    // for the whole picture. Without scaling, the output has the size the header names.
    if (!acceptablePictureSize(info->image_width, info->image_height)) return false;
    const bool grey = info->jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(info);

    const size_t width = info->output_width;
    picture.width = static_cast<int>(info->output_width);
    picture.height = static_cast<int>(info->output_height);
    picture.pixels.assign(width * info->output_height, 0);
    const int components = info->output_components;
    JSAMPLE* samples = static_cast<JSAMPLE*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, width * 4));
    while (info->output_scanline < info->output_height) {
        const size_t y = info->output_scanline;
        JSAMPROW row = samples;
        if (jpeg_read_scanlines(info, &row, 1) != 1 || session.errors.damaged) return false;
        std::uint32_t* out = picture.pixels.data() + y * width;
        for (size_t x = 0; x < width; ++x)
            out[x] = sampleToArgb(samples + x * components, info->out_color_space,
                                  info->saw_Adobe_marker);
    }
    jpeg_finish_decompress(info);
    return !session.errors.damaged;
}

} // namespace

std::optional<Picture> decodeJpeg(const std::string& bytes) {
    if (sniffPictureFormat(bytes) != PictureFormat::Jpeg) return {};
    JpegSession session;
    Picture picture;
    if (!readJpeg(session, bytes, picture)) return {};
    return picture;
}

} // namespace platform
