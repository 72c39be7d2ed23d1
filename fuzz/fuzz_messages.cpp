// Online play's messages as the server and the client receive them: any text must decode to a
// message or end in a ProtocolError, and a decoded message must encode to a text that decodes
// to the same encoding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/ClientCodec.h"
#include "online/ProtocolError.h"
#include "online/ServerCodec.h"

namespace {

template <typename Codec>
void DecodeAndRoundTrip(const std::string& text) {
    try {
        const std::string written = Codec::Encode(Codec::Decode(text));
        if (Codec::Encode(Codec::Decode(written)) != written) std::abort();
    } catch (const Kestrune::Online::ProtocolError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    DecodeAndRoundTrip<Kestrune::Online::ClientCodec>(input);
    DecodeAndRoundTrip<Kestrune::Online::ServerCodec>(input);
    return 0;
}
