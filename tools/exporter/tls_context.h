// The listener's TLS context, made with OpenSSL from the web
// configuration's certificate and key files: TLS 1.2 at least, the
// certificate checked against its key before the exporter listens.
#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

#include "web_config.h"

namespace wr745n::exporter {

struct TlsContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using TlsContext = std::unique_ptr<SSL_CTX, TlsContextFree>;

// Null with the reason in *error (naming the file) when the files are of no use.
TlsContext MakeTlsContext(const TlsFiles& files, std::string* error);

}  // namespace wr745n::exporter
