#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace platform {

// What a network error says went wrong, as far as the engine's error domain and a lookup's outcome
// tell errors apart.
enum class NetworkFault {
    Connection,     // no connection came about, or it failed
    Dns,            // the host's name did not resolve
    Certificate,    // the peer is not to be trusted
    Http,           // an answer that broke off or never came, or redirects that lead nowhere
    UnreadableHttp, // the service answered, but in no HTTP that can be read
};

struct NetworkError {
    int code;
    std::string_view name;
    NetworkFault fault;
};

// Chromium's network errors that a load ends with, as the engine tells them and as our own fetch
// tells the faults it meets, so that a fault comes to the same outcome whichever met it.
inline constexpr std::array NetworkErrors{
    NetworkError{-2, "ERR_FAILED", NetworkFault::Connection},
    // A navigation the engine does not go through with.
    NetworkError{-3, "ERR_ABORTED", NetworkFault::Connection},
    NetworkError{-100, "ERR_CONNECTION_CLOSED", NetworkFault::Connection},
    NetworkError{-101, "ERR_CONNECTION_RESET", NetworkFault::Connection},
    NetworkError{-102, "ERR_CONNECTION_REFUSED", NetworkFault::Connection},
    NetworkError{-105, "ERR_NAME_NOT_RESOLVED", NetworkFault::Dns},
    NetworkError{-111, "ERR_TUNNEL_CONNECTION_FAILED", NetworkFault::Connection},
    NetworkError{-118, "ERR_CONNECTION_TIMED_OUT", NetworkFault::Connection},
    NetworkError{-200, "ERR_CERT_COMMON_NAME_INVALID", NetworkFault::Certificate},
    NetworkError{-303, "ERR_INVALID_REDIRECT", NetworkFault::Http},
    NetworkError{-310, "ERR_TOO_MANY_REDIRECTS", NetworkFault::Http},
    // Sent on to an address that is no web page.
    NetworkError{-311, "ERR_UNSAFE_REDIRECT", NetworkFault::UnreadableHttp},
    NetworkError{-320, "ERR_INVALID_RESPONSE", NetworkFault::UnreadableHttp},
    NetworkError{-321, "ERR_INVALID_CHUNKED_ENCODING", NetworkFault::UnreadableHttp},
    NetworkError{-324, "ERR_EMPTY_RESPONSE", NetworkFault::Http},
    NetworkError{-325, "ERR_RESPONSE_HEADERS_TOO_BIG", NetworkFault::UnreadableHttp},
    NetworkError{-330, "ERR_CONTENT_DECODING_FAILED", NetworkFault::UnreadableHttp},
    NetworkError{-354, "ERR_CONTENT_LENGTH_MISMATCH", NetworkFault::Http},
    NetworkError{-355, "ERR_INCOMPLETE_CHUNKED_ENCODING", NetworkFault::Http},
    NetworkError{-357, "ERR_RESPONSE_HEADERS_TRUNCATED", NetworkFault::Http},
    // Not HTTP at all.
    NetworkError{-370, "ERR_INVALID_HTTP_RESPONSE", NetworkFault::UnreadableHttp},
};

// The row of the error with this number; nothing for one the table does not hold.
constexpr std::optional<NetworkError> networkError(int code)
{
    for (const NetworkError& error : NetworkErrors) {
        if (error.code == code)
            return error;
    }
    return std::nullopt;
}

namespace neterror {

// The number of the error with this name; a name no row holds does not compile.
constexpr int codeOf(std::string_view name)
{
    for (const NetworkError& error : NetworkErrors) {
        if (error.name == name)
            return error.code;
    }
    throw std::invalid_argument("no such network error");
}

// The errors our own fetch ends a load with, by name.
constexpr int Failed = codeOf("ERR_FAILED");
constexpr int Aborted = codeOf("ERR_ABORTED");
constexpr int ConnectionClosed = codeOf("ERR_CONNECTION_CLOSED");
constexpr int ConnectionRefused = codeOf("ERR_CONNECTION_REFUSED");
constexpr int NameNotResolved = codeOf("ERR_NAME_NOT_RESOLVED");
constexpr int TunnelConnectionFailed = codeOf("ERR_TUNNEL_CONNECTION_FAILED");
// Stands for every certificate the peer's TLS is refused for.
constexpr int CertificateInvalid = codeOf("ERR_CERT_COMMON_NAME_INVALID");
constexpr int InvalidRedirect = codeOf("ERR_INVALID_REDIRECT");
constexpr int TooManyRedirects = codeOf("ERR_TOO_MANY_REDIRECTS");
constexpr int UnsafeRedirect = codeOf("ERR_UNSAFE_REDIRECT");
constexpr int InvalidChunkedEncoding = codeOf("ERR_INVALID_CHUNKED_ENCODING");
constexpr int EmptyResponse = codeOf("ERR_EMPTY_RESPONSE");
constexpr int ResponseHeadersTooBig = codeOf("ERR_RESPONSE_HEADERS_TOO_BIG");
constexpr int ContentDecodingFailed = codeOf("ERR_CONTENT_DECODING_FAILED");
constexpr int ContentLengthMismatch = codeOf("ERR_CONTENT_LENGTH_MISMATCH");
constexpr int IncompleteChunkedEncoding = codeOf("ERR_INCOMPLETE_CHUNKED_ENCODING");
constexpr int ResponseHeadersTruncated = codeOf("ERR_RESPONSE_HEADERS_TRUNCATED");
constexpr int InvalidHttpResponse = codeOf("ERR_INVALID_HTTP_RESPONSE");

} // namespace neterror

} // namespace platform
