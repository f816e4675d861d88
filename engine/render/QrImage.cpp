#include "engine/render/QrImage.hpp"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

RgbaImage MakeQrImage(std::string_view text, int modulePixels, int quietModules) {
    if (text.empty()) throw std::invalid_argument("QR code: the text is empty");
    if (text.find('\0') != std::string_view::npos)
        throw std::invalid_argument("QR code: the text holds a NUL byte");
    if (modulePixels < 1 || modulePixels > 64)
        throw std::invalid_argument("QR code: module size " + std::to_string(modulePixels) + " is not in 1..64");
    if (quietModules < 0 || quietModules > 16)
        throw std::invalid_argument("QR code: quiet zone " + std::to_string(quietModules) + " is not in 0..16");

    // Checked before encoding: the encoder would first spend memory in proportion to any length.
    if (text.size() > kQrMaxBytes)
        throw std::invalid_argument("QR code: the text is too long (" + std::to_string(text.size()) + " bytes, at most " +
                                    std::to_string(kQrMaxBytes) + ")");
    const std::string terminated(text);
    errno = 0;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(terminated.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code && errno == ERANGE) {
        // The encoder's split into digit, letter and byte runs can come out longer than bytes alone
        // (runs of digits between letters): bytes alone always hold kQrMaxBytes.
        errno = 0;
        code.reset(QRcode_encodeString8bit(terminated.c_str(), 0, QR_ECLEVEL_M));
    }
    if (!code) {
        const int error = errno;
        if (error == ERANGE)
            throw std::invalid_argument("QR code: the text is too long (" + std::to_string(text.size()) + " bytes)");
        throw std::invalid_argument(std::string("QR code: encoding failed: ") +
                                    (error ? std::strerror(error) : "unknown error"));
    }

    // At most version 40 (177 modules) + 2 * 16 quiet, times 64 pixels: 13376 square, well inside int.
    const int modules = code->width;
    const int side = (modules + 2 * quietModules) * modulePixels;
    RgbaImage image;
    image.width = side;
    image.height = side;
    image.pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 255);
    for (int my = 0; my < modules; ++my) {
        for (int mx = 0; mx < modules; ++mx) {
            // libqrencode: bit 0 of each byte is the module's colour (1 = dark).
            if (!(code->data[my * modules + mx] & 1)) continue;
            const int px0 = (mx + quietModules) * modulePixels;
            const int py0 = (my + quietModules) * modulePixels;
            for (int py = py0; py < py0 + modulePixels; ++py) {
                std::uint8_t* row = image.pixels.data() + (static_cast<std::size_t>(py) * side + px0) * 4;
                for (int i = 0; i < modulePixels; ++i) {
                    row[i * 4 + 0] = 0;
                    row[i * 4 + 1] = 0;
                    row[i * 4 + 2] = 0;
                }
            }
        }
    }
    return image;
}

} // namespace engine
