// The link's contract on the backends of the Linux build: webrtcbin, the
// loopback TCP link and the in-process fake.
#include "online/link_contract.h"

#include "online/rtc_fake.h"
#include "online/rtc_gst.h"
#include "online/rtc_tcp.h"

namespace {

using LinkContract::Adapter;

// Every reaper of a webrtcbin test ends, bounded, before the next test.
int gLivePeers = 0;

const Adapter kWebrtcbin = {
    .name = "webrtcbin",
    .backend = &RtcGst::kBackend,
    .endsSilently =
        "webrtcbin's teardown sends no goodbye: the other device learns of it when "
        "its connection times out",
    .stackError = RtcGst::Test::onError,
    .setUp = [] { gLivePeers = RtcGst::Test::livePeers(); },
    .tearDown =
        [] {
            EXPECT_TRUE(LinkContract::waitFor(
                [] { return RtcGst::Test::livePeers() <= gLivePeers; }, 10000));
        },
};

const Adapter kTcp = {
    .name = "tcp",
    .backend = &RtcTcp::kBackend,
    .noFingerprint = "the TCP link has no DTLS: the keys of its descriptions bind it",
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

INSTANTIATE_TEST_SUITE_P(Backends, Contract, ::testing::Values(&kWebrtcbin, &kTcp, &kFake),
                         [](const ::testing::TestParamInfo<const Adapter*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace LinkContract
