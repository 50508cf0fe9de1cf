/*
 * Runs AdjustManager on a ServiceHost and reads back what it wrote as "attribution" rows. Init
 * comes first and writes the start row at index 0, so the events are found from index 1 on, in the
 * order of the calls.
 */
#include <gtest/gtest.h>

#include "services/AdjustManager.h"
#include "support/ServiceHost.h"

using platform::Json;

TEST(AdjustManager, StartsInProductionSilentlyAndTracksTheThreeAdEvents) {
    ServiceHost h;
    AdjustManager::Init();
    AdjustManager::ShowRewarded();
    AdjustManager::CompleteRewarded();
    AdjustManager::ShowInterstitial();
    auto rows = h.Rows("attribution");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "start");
    EXPECT_EQ(rows[0].params["appToken"], "devapptoken1");
    EXPECT_EQ(rows[0].params["environment"], "production");
    EXPECT_EQ(rows[0].params["logLevel"], "suppress");
    const char* tokens[] = {"q2rwsh", "q3rwcp", "q1nt3r"};
    // Row i + 1 answers call i, so the tokens stand in the order of the three calls above.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i + 1].name, "event");
        EXPECT_EQ(rows[i + 1].params,
                  (Json{{"eventToken", tokens[i]}, {"callbackParameters", Json::object()}}));
    }
}

// An empty string counts as no id, just like nullopt: the key is absent rather than blank.
TEST(AdjustManager, RevenueEventSetsTheTransactionIdOnlyWhenGiven) {
    ServiceHost h;
    AdjustManager::Init();
    AdjustManager::TrackRevenue(3, "EUR", std::string());
    AdjustManager::TrackRevenue(4, "USD", std::nullopt);
    AdjustManager::TrackRevenue(5, "USD", std::string("tx-9"));
    auto rows = h.Rows("attribution");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].params["eventToken"], "admob_sdk");
    EXPECT_EQ(rows[1].params["revenue"], 3.0);
    EXPECT_EQ(rows[1].params["currency"], "EUR");
    EXPECT_FALSE(rows[1].params.contains("transactionId"));
    EXPECT_FALSE(rows[2].params.contains("transactionId"));
    EXPECT_EQ(rows[3].params["transactionId"], "tx-9");
}
