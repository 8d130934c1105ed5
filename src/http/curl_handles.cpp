#include "http/curl_handles.h"

#include <curl/curl.h>

namespace wr745n {

template <>
void FreeCurlHandle<CURL>(CURL* handle) {
    curl_easy_cleanup(handle);
}

template <>
void FreeCurlHandle<CURLU>(CURLU* handle) {
    curl_url_cleanup(handle);
}

template <>
void FreeCurlHandle<curl_slist>(curl_slist* handle) {
    curl_slist_free_all(handle);
}

bool CurlHeaderList::Append(const char* line) {
    // curl returns the list's head, which only changes when it was empty.
    curl_slist* const head = curl_slist_append(list_.get(), line);
    if (head == nullptr) return false;
    if (list_.get() == nullptr) list_.reset(head);
    return true;
}

}  // namespace wr745n
