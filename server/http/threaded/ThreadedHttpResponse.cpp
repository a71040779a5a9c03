/*
 * Turns the body into UTF-8 text: Latin-1 is converted byte by byte, and for any other charset the
 * bytes are returned unchanged.
 */
#include "server/http/threaded/ThreadedHttpResponse.h"

#include "server/http/HttpUtils.h"

namespace Game::Utils::Http::Threaded {

std::optional<std::string> ThreadedHttpResponse::Text() const
{
    const std::string charset = HttpUtils::GetEncoding(GetHeader("Content-Type"), "utf-8");
    const auto& bytes = response_.body;
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "l1") {
        std::string text;
        text.reserve(bytes.size());
        for (std::uint8_t b : bytes) {
            if (b < 0x80) {
                text += static_cast<char>(b);
            } else {
                // Latin-1 codes equal Unicode code points, so bytes from 0x80 need two UTF-8
                // bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
                text += static_cast<char>(0xC0 | (b >> 6));
                text += static_cast<char>(0x80 | (b & 0x3F));
            }
        }
        return text;
    }
    // UTF-8, US-ASCII and every charset this client does not know.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Game::Utils::Http::Threaded
