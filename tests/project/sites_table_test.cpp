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

// The weather batch's columns: texts as given, the panel's angles in any degrees where asked
// for, rows, panels and Pmpp whole numbers; a semicolon table's decimal commas.
TEST(SitesTable, TheFieldsOwnColumns) {
    const std::string content = "Name;Lat;Lon;Elevation;TZ;Weather;Tilt;Azimuth;Pitch;Rows;Panels;Pmpp;Horizon;Tracker\n"
                                "Roof;47,5;8,5;400;1;roof.epw;30,5;170,25;4,5;3;20;400;roof.hor;single\n"
                                "Half;47,5;8,5;400;1;;;;;2,5;;;;\n";
    std::u16string error;
    const std::optional<std::vector<SiteRow>> rows = ReadSitesTable(content, error, true);
    ASSERT_TRUE(rows) << std::string(error.begin(), error.end());
    const SiteRow& roof = (*rows)[0];
    EXPECT_TRUE(roof.error.empty());
    EXPECT_EQ(roof.weather, u"roof.epw");
    EXPECT_EQ(roof.panelElevation, 30.5);
    EXPECT_EQ(roof.panelAzimuth, 170.25);
    EXPECT_EQ(roof.pitch, 4.5);
    EXPECT_EQ(roof.rows, 3);
    EXPECT_EQ(roof.panels, 20);
    EXPECT_EQ(roof.pmpp, 400);
    EXPECT_EQ(roof.horizon, u"roof.hor");
    EXPECT_EQ(roof.tracker, u"single");
    EXPECT_EQ((*rows)[1].error, u"Error in line 3:\nThe rows must be a whole number.");
    const std::optional<std::vector<SiteRow>> whole = ReadSitesTable(content, error);
    ASSERT_TRUE(whole);
    EXPECT_EQ((*whole)[0].error, u"Error in line 2:\nThe panel azimuth must be a whole number of degrees.");
}

// A header names each column once: two names of one column are refused, naming both; a
// column of no site is left out with one warning. Only the lines asked for are read, and a
// table of more sites than are read is refused before any is built.
TEST(SitesTable, TheHeadersColumnsAndTheTablesSize) {
    std::u16string error, warning;
    EXPECT_FALSE(ReadSitesTable("name,lat,latitude,longitude,elevation,time zone\nA,1,1,1,1,1\n", error));
    EXPECT_EQ(error, u"Error in line 1:\nThe columns 'lat' and 'latitude' both name the latitude.");
    EXPECT_FALSE(ReadSitesTable("\nname,latitude,longitude,G(h),elevation,time zone,tz\n", error));
    EXPECT_EQ(error, u"Error in line 2:\nThe columns 'time zone' and 'tz' both name the time zone.");

    const std::string content = "name,latitude,longitude,elevation,time zone,notes,owner\n"
                                "A,47,8,400,1,x,y\nB,46,7,500,1,,\nC,45,6,600,1,,\n";
    const std::optional<std::vector<SiteRow>> rows =
        ReadSitesTable(content, error, false, {[](int line) { return line != 3; }, &warning});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].name, u"C");
    EXPECT_EQ((*rows)[1].elevation, 600);
    EXPECT_EQ(warning, u"Line 1: the sites table's columns 'notes', 'owner' are no columns of a site and are left out.");

    std::string many = "name,latitude,longitude,elevation,time zone\n";
    for (size_t i = 0; i <= kMaxSites; ++i) many += "a,1,1,1,1\n";
    EXPECT_FALSE(ReadSitesTable(many, error));
    EXPECT_EQ(error, u"Error in line 1000002:\nA sites table holds at most 1000000 sites; split it into shards "
                     u"(--shard K/N takes a part).");
    EXPECT_TRUE(ReadSitesTable(many, error, false, {[](int line) { return line % 2 == 0; }, nullptr}));
}

}  // namespace
