/*
 * Gives header names as compile-time C strings, so that a misspelt name fails to compile instead
 * of going out as an unknown header. HTTP compares names without regard to case, but code that
 * keeps them in a std::map or compares them with == depends on the exact spelling here.
 */
#pragma once
// The standard header names.
namespace Game::Utils::Http {

struct HttpHeaders
{
    static constexpr const char* Accept = "Accept";
    static constexpr const char* AcceptCharset = "Accept-Charset";
    static constexpr const char* AcceptEncoding = "Accept-Encoding";
    static constexpr const char* AcceptLanguage = "Accept-Language";
    static constexpr const char* Allow = "Allow";
    static constexpr const char* Authorization = "Authorization";
    static constexpr const char* CacheControl = "Cache-Control";
    static constexpr const char* Connection = "Connection";
    static constexpr const char* ContentEncoding = "Content-Encoding";
    static constexpr const char* ContentLanguage = "Content-Language";
    // HttpRequestFactory sets this from the body's byte count. ThreadedHttpRequest::Run looks for
    // the same spelling in a literal of its own when it drops the header, so the two must stay
    // equal.
    static constexpr const char* ContentLength = "Content-Length";
    static constexpr const char* ContentLocation = "Content-Location";
    // Obsolete in current HTTP, though some servers still read it.
    static constexpr const char* ContentMd5 = "Content-MD5";
    static constexpr const char* ContentRange = "Content-Range";
    // Set by HttpRequestFactory for JSON bodies; byte and plain text bodies leave it to the
    // caller.
    static constexpr const char* ContentType = "Content-Type";
    static constexpr const char* Cookie = "Cookie";
    static constexpr const char* Date = "Date";
    static constexpr const char* Expect = "Expect";
    static constexpr const char* Expires = "Expires";
    static constexpr const char* From = "From";
    static constexpr const char* Host = "Host";
    static constexpr const char* IfMatch = "If-Match";
    static constexpr const char* IfModifiedSince = "If-Modified-Since";
    static constexpr const char* IfNoneMatch = "If-None-Match";
    static constexpr const char* IfRange = "If-Range";
    static constexpr const char* IfUnmodifiedSince = "If-Unmodified-Since";
    static constexpr const char* KeepAlive = "Keep-Alive";
    static constexpr const char* LastModified = "Last-Modified";
    static constexpr const char* MaxForwards = "Max-Forwards";
    static constexpr const char* Pragma = "Pragma";
    static constexpr const char* ProxyAuthorization = "Proxy-Authorization";
    static constexpr const char* Range = "Range";
    // The missing "r" is the standard's own spelling; correcting it would name a different header.
    static constexpr const char* Referer = "Referer";
    static constexpr const char* Te = "TE";
    static constexpr const char* Trailer = "Trailer";
    static constexpr const char* TransferEncoding = "Transfer-Encoding";
    // A WebDAV extension, not part of core HTTP.
    static constexpr const char* Translate = "Translate";
    static constexpr const char* Upgrade = "Upgrade";
    static constexpr const char* UserAgent = "User-Agent";
    static constexpr const char* Via = "Via";
    static constexpr const char* Warning = "Warning";
};

} // namespace Game::Utils::Http
