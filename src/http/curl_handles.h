// Owners of curl's handles, so that each handle is freed exactly once on
// every path a request takes. Move-only. curl's own header stays out of the
// files that hold them; the freeing lives in curl_handles.cpp.
#pragma once

#include <utility>

typedef void CURL;
struct Curl_URL;
typedef struct Curl_URL CURLU;
struct curl_slist;

namespace wr745n {

// Frees one handle with the call its kind needs; defined for the kinds
// below.
template <class Handle>
void FreeCurlHandle(Handle* handle);
template <>
void FreeCurlHandle<CURL>(CURL* handle);
template <>
void FreeCurlHandle<CURLU>(CURLU* handle);
template <>
void FreeCurlHandle<curl_slist>(curl_slist* handle);

template <class Handle>
class CurlHolder {
public:
    CurlHolder() = default;
    explicit CurlHolder(Handle* handle) : handle_(handle) {}
    ~CurlHolder() { reset(); }
    CurlHolder(CurlHolder&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    CurlHolder& operator=(CurlHolder&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    CurlHolder(const CurlHolder&) = delete;
    CurlHolder& operator=(const CurlHolder&) = delete;

    Handle* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Takes `handle` in place of the one held, which is freed.
    void reset(Handle* handle = nullptr) {
        Handle* const old = std::exchange(handle_, handle);
        if (old != nullptr) FreeCurlHandle(old);
    }

private:
    Handle* handle_ = nullptr;
};

using CurlEasy = CurlHolder<CURL>;
using CurlUrl = CurlHolder<CURLU>;

// A list of header lines for one request.
class CurlHeaderList {
public:
    // False when curl had no memory for the line; the list is then as it was.
    bool Append(const char* line);
    curl_slist* get() const { return list_.get(); }

private:
    CurlHolder<curl_slist> list_;
};

}  // namespace wr745n
