// The stand-in site's news text from the data tool, read as the game reads
// a reply: four items, each with a number and a text, and a link that a click
// opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devdata.h"
#include "online/news.h"
#include "support/test_support.h"

TEST(SiteNews, TheDataToolsNewsTextGivesFourItemsAndALinkThatOpens) {
    TestSupport::TempDir root;
    ASSERT_TRUE(DevData::writeSiteNews(root.path()));
    const std::vector<uint8_t> bytes = TestSupport::readFile(root.file("site/news.txt"));
    const News::Reply r = News::read(std::string(bytes.begin(), bytes.end()));
    for (int i = 0; i < News::kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.items[i].found);
        EXPECT_EQ(r.items[i].number, i + 1);
        EXPECT_FALSE(r.items[i].text.empty());
    }
    EXPECT_TRUE(News::linkOpens(r.link.text)) << r.link.text;
}
