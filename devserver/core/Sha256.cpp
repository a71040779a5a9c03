/*
 * Hashes a text in one pass with Nettle and spells the digest as hex, keeping no state between
 * calls.
 */
#include "devserver/core/Sha256.h"

#include <nettle/sha2.h>

namespace Devserver {

std::string Sha256::Hex(const std::string& text)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * sizeof digest);
    for (uint8_t byte : digest) {
        // High four bits first: the byte 0xA7 gives "a", then "7".
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 15]);
    }
    return out;
}

} // namespace Devserver
