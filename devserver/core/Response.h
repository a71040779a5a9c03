#pragma once
// A plain HTTP response from the server core.
#include <string>

#include "devserver/core/Request.h"

namespace Devserver {

struct Response
{
    int status = 200;
    Headers headers;
    std::string body;

    std::string Header(const std::string& name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

} // namespace Devserver
