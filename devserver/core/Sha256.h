#pragma once
// SHA-256, for keeping access tokens as digests rather than in the clear.
#include <string>

namespace Devserver {

class Sha256
{
public:
    // The digest of the text as 64 lower-case hex digits.
    static std::string Hex(const std::string& text);
};

} // namespace Devserver
