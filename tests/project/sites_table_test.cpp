#include "project/sites_table.h"

#include <gtest/gtest.h>

namespace {

TEST(SitesTable, QuotedLineBreaksAndFieldsWithANulByte) {
    // RFC 4180: a line break inside quotes belongs to the field; the record goes on, and
    // the next record keeps its own line number.
    const std::string content = std::string("name,latitude,longitude,elevation,time zone\n"
                                            "\"Zur\nich\",47.4,8.5,408,1\n"
                                            "Nul,47") + '\0' + "99,8.5,408,1\n" + "Bern,46.9,7.4,540,1\n";
    std::u16string error;
    const std::optional<std::vector<SiteRow>> rows = ReadSitesTable(content, error);
    ASSERT_TRUE(rows) << std::string(error.begin(), error.end());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].name, u"Zur\nich");
    EXPECT_EQ((*rows)[0].line, 2);
    EXPECT_TRUE((*rows)[0].error.empty());
    EXPECT_EQ((*rows)[0].latitude, 47.4);
    EXPECT_EQ((*rows)[1].line, 4);
    EXPECT_EQ((*rows)[1].error, u"Error in line 4:\nThe latitude is not a number.") << "47\\0 99 is no number";
    EXPECT_EQ((*rows)[2].name, u"Bern");
    EXPECT_EQ((*rows)[2].line, 5);
}

}  // namespace
