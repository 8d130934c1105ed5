/*
 * Builds the server's TLS context step by step and gives up at the first step that fails, with the
 * reason in *error; the unique_ptr frees a half-made context.
 */
#include "tls_context.h"

#include <openssl/err.h>

namespace wr745n::exporter {

namespace {

std::string OpenSslError() {
    char text[256] = "unknown error";
    // The oldest queued error is the one reported. The rest are cleared, so that they do not turn
    // up in a later message.
    if (const unsigned long code = ERR_get_error(); code != 0)
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

}  // namespace

TlsContext MakeTlsContext(const TlsFiles& files, std::string* error) {
    TlsContext context(SSL_CTX_new(TLS_server_method()));
    if (!context) {
        *error = "cannot make a TLS context: " + OpenSslError();
        return nullptr;
    }
    // A min_version of 0 stands for none configured and gives TLS 1.2.
    SSL_CTX_set_min_proto_version(context.get(),
                                  files.min_version != 0 ? files.min_version : TLS1_2_VERSION);
    SSL_CTX_set_options(context.get(), SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(context.get(), files.cert_file.c_str()) != 1) {
        *error = "cannot use the certificate " + files.cert_file + ": " + OpenSslError();
        return nullptr;
    }
    if (SSL_CTX_use_PrivateKey_file(context.get(), files.key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
        *error = "cannot use the key " + files.key_file + ": " + OpenSslError();
        return nullptr;
    }
    // Both files can be valid and still not form a pair, which would otherwise show only in
    // handshakes.
    if (SSL_CTX_check_private_key(context.get()) != 1) {
        *error =
            "the key " + files.key_file + " does not belong to the certificate " + files.cert_file;
        return nullptr;
    }
    return context;
}

}  // namespace wr745n::exporter
