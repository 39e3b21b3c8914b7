// The link's contract on the backends of the Linux build: webrtcbin, the
// loopback TCP link and the in-process fake.
#include "online/link_contract.h"

#include "online/rtc_fake.h"
#include "online/rtc_gst.h"
#include "online/rtc_tcp.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

using LinkContract::Adapter;

// Every reaper of a webrtcbin test ends, bounded, before the next test.
int gLivePeers = 0;

// The TCP link's descriptions bind each side by a key: its first digit
// changed, the line gone, or a key of another form.
std::string keyChanged(std::string description) {
    // The newline in front ties the match to the start of a line, so "key " in the middle of
    // another line is passed over. A description without such a line comes back unchanged.
    const size_t at = description.find("\nkey ");
    if (at == std::string::npos) return description;
    // The newline and "key " are five characters, so this is the first digit of the key.
    char& digit = description[at + 5];
    // A 0 becomes 1 and anything else becomes 0, so the character differs from what it was while
    // the length of the key stays.
    digit = digit == '0' ? '1' : '0';
    return description;
}

std::vector<LinkContract::Unbound> tcpUnbound() {
    const auto withoutKey = [](const std::string& d) {
        // Cuts from the newline before the key line up to the newline that ends it, so the lines
        // around it stay whole. The key line has to end in a newline, since substr throws when the
        // last find returns npos.
        const size_t at = d.find("\nkey ");
        return at == std::string::npos ? d : d.substr(0, at) + d.substr(d.find('\n', at + 1));
    };
    const auto upperKey = [](std::string d) {
        // Digits pass through toupper unchanged, so the key keeps its length and value and differs
        // in the case of its letters. The cast keeps toupper defined for bytes above 127.
        for (size_t at = d.find("\nkey ") + 5; at < d.size() && d[at] != '\n'; ++at)
            d[at] = char(std::toupper((unsigned char)d[at]));
        return d;
    };
    return {{"no key", withoutKey, nullptr}, {"a key of another form", upperKey, nullptr}};
}

const Adapter kWebrtcbin = {
    .name = "webrtcbin",
    .backend = &RtcGst::kBackend,
    .unbound = LinkContract::sdpUnbound,
    .tamper = LinkContract::tampered,
    .endsSilently =
        "webrtcbin's teardown sends no goodbye: the other device learns of it when "
        "its connection times out",
    .stackError = RtcGst::Test::onError,
    .setUp = [] { gLivePeers = RtcGst::Test::livePeers(); },
    .tearDown =
        [] {
            // Compared with the count taken in setUp and not with zero, so a peer that was alive
            // before this test does not fail it.
            EXPECT_TRUE(LinkContract::waitFor(
                [] { return RtcGst::Test::livePeers() <= gLivePeers; }, 10000));
        },
};

const Adapter kTcp = {
    .name = "tcp",
    .backend = &RtcTcp::kBackend,
    .unbound = tcpUnbound,
    .unboundText = "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS",
    .tamper = keyChanged,
    .quietRefusal =
        "the TCP guest cannot tell a host whose key was changed from any other program that "
        "connects: it drops a connection that does not prove both keys and waits on",
    .keepsChannels = "a TCP channel costs no thread or memory of its own",
    .noStackError = "the TCP link reports no error text of another program's",
};

const Adapter kFake = {
    .name = "fake",
    .backend = &RtcFake::kBackend,
    .noFingerprint = "the fake's descriptions name peers of this process",
    .keepsChannels = "the fake's channels cost nothing",
    .noStackError = "the fake reports no error text of another program's",
    .linkWithForeignChannel =
        [](bool linkHosts, const char* label) {
            // A link that did not open is reported before the far end is asked for a channel.
            if (!RtcFake::openLink(linkHosts)) return false;
            RtcFake::farOpenChannel(label);
            return true;
        },
    .farSends =
        [](const std::string& chunk) {
            RtcFake::sendRaw((const uint8_t*)chunk.data(), chunk.size());
        },
    .tearDown = RtcFake::reset,
};

}  // namespace

namespace LinkContract {

// The adapters are passed by address; as constants of static storage they outlive the
// registration.
INSTANTIATE_TEST_SUITE_P(Backends, Contract, ::testing::Values(&kWebrtcbin, &kTcp, &kFake),
                         [](const ::testing::TestParamInfo<const Adapter*>& info) {
                             // This becomes part of the test's name, so gtest needs each adapter
                             // name to be unique and made of letters, digits and underscores.
                             return std::string(info.param->name);
                         });

}  // namespace LinkContract
