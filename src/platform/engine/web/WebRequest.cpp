/*
 * Stores a request's outcome, whether it comes from the client's poll or from abort().
 */
#include "platform/engine/web/WebRequest.h"

namespace rm {

WebRequest::WebRequest(uint64_t id, WebRequestKind kind, std::string redactedAddress)
    : m_id(id), m_kind(kind), m_address(std::move(redactedAddress)) {}

void WebRequest::abort() {
    m_cancel->store(true);
    // Finishing here makes poll() ignore the outcome the worker still delivers; an earlier result
    // is kept.
    if (!m_done) finish("aborted", 0, {}, nullptr);
}

void WebRequest::finish(std::string error, long status, std::string text, std::shared_ptr<const WebImage> image) {
    m_done = true;
    m_error = std::move(error);
    m_status = status;
    m_text = std::move(text);
    m_image = std::move(image);
}

} // namespace rm
