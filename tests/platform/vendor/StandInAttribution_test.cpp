/*
 * Checks what the simulated attribution SDK keeps and what it writes out. One test follows the
 * device id from its absence before Start, through the settings store, to a second SDK instance on
 * the same data directory. The other sends an event and an ad revenue record and reads them back
 * as rows from the host's "attribution" log, where calls made before Start leave no trace.
 */
#include <gtest/gtest.h>

#include "platform/store/SettingsStore.h"
#include "platform/vendor/AttributionSdk.h"
#include "platform/vendor/StandInAttribution.h"
#include "support/ServiceHost.h"

using platform::AttributionAdRevenue;
using platform::AttributionConfig;
using platform::AttributionEnvironment;
using platform::AttributionEvent;
using platform::AttributionSdk;

TEST(StandInAttribution, AdidIsNoneBeforeStartAndKeptAcrossRuns) {
    std::string first;
    {
        ServiceHost h;
        auto& sdk = AttributionSdk::Get();
        EXPECT_FALSE(sdk.GetAdid());
        sdk.Start(AttributionConfig("devapptoken1", AttributionEnvironment::Production));
        // An assertion, because the optional is dereferenced next and an empty one must end the
        // test here.
        ASSERT_TRUE(sdk.GetAdid());
        first = *sdk.GetAdid();
        EXPECT_EQ(first.size(), 32u);
        // Reopening the store shows the id was saved, not only held in memory.
        platform::SettingsStore reopened;
        ASSERT_TRUE(reopened.Open(h.dataDir() + "/prefs.db"));
        EXPECT_EQ(reopened.GetString(platform::StandInAttribution::kAdidKey), first);
        // A fresh SDK on the same data directory gives the same id.
        AttributionSdk::Reset();
        AttributionSdk::Get().Start(
            AttributionConfig("devapptoken1", AttributionEnvironment::Production));
        EXPECT_EQ(*AttributionSdk::Get().GetAdid(), first);
    }
}

TEST(StandInAttribution, WritesStartEventsAndAdRevenueInOrder) {
    ServiceHost h;
    auto& sdk = AttributionSdk::Get();
    sdk.TrackEvent(AttributionEvent("early1"));  // before start: dropped
    AttributionConfig config("devapptoken1", AttributionEnvironment::Production);
    config.SetLogLevel(platform::AttributionLogLevel::Suppress);
    sdk.Start(config);
    AttributionEvent e("abc123");
    e.SetRevenue(2.5, "EUR");
    e.SetTransactionId("t-1");
    // Added as b, then a, on purpose: the expected text keeps that order, so sorting the
    // parameters by key would fail the test.
    e.AddCallbackParameter("b", "2");
    e.AddCallbackParameter("a", "1");
    sdk.TrackEvent(e);
    AttributionAdRevenue r("applovin_max_sdk");
    r.SetRevenue(0.01, "USD");
    r.SetAdRevenueNetwork("HouseAds");
    r.SetAdRevenueUnit("unit");
    r.SetAdRevenuePlacement("place");
    sdk.TrackAdRevenue(r);

    auto rows = h.Rows("attribution");
    // Three rows for four calls after the first fetch of the SDK that could log: the early event
    // is the one left out.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "start");
    EXPECT_EQ(rows[0].params["environment"], "production");
    EXPECT_EQ(rows[0].params["logLevel"], "suppress");
    EXPECT_EQ(rows[1].name, "event");
    // Comparing the dumped text, not single fields, also pins the order of the keys and shows that
    // no extra key is written.
    EXPECT_EQ(rows[1].params.dump(),
              R"({"eventToken":"abc123","revenue":2.5,"currency":"EUR","transactionId":"t-1",)"
              R"("callbackParameters":{"b":"2","a":"1"}})");
    EXPECT_EQ(rows[2].name, "ad_revenue");
    EXPECT_EQ(rows[2].params["source"], "applovin_max_sdk");
    EXPECT_EQ(rows[2].params["placement"], "place");
    EXPECT_LT(rows[0].seq, rows[1].seq);
    EXPECT_LT(rows[1].seq, rows[2].seq);
    EXPECT_FALSE(rows[0].time.empty());
}
