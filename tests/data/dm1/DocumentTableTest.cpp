// The table of the eight documents: numbered as the editor's `report`, each tab belonging to one
// document, and each document's stamps being columns of its dataset.
#include "dm1/DocumentTable.h"
#include "dm1/Tdm_1.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qor;

TEST(DocumentTable, NumbersTabsAndStampsFitTheDatasets)
{
    Tdm_1 dm;
    QSet<int> tabs;
    int expected = 1;
    for (const DocumentDef& d : documentTable()) {
        EXPECT_EQ(d.number(), expected++) << d.title;
        EXPECT_EQ(findDocument(d.number()), &d);
        for (int tab : d.tabs) {
            EXPECT_FALSE(tabs.contains(tab)) << d.title << " tab " << tab;
            tabs.insert(tab);
        }
        if (d.id == Document::Cf4) {
            EXPECT_EQ(d.dataset, nullptr);
            continue;
        }
        ASSERT_NE(d.dataset, nullptr) << d.title;
        const Query* q = d.dataset(dm);
        for (const QString& column : {d.created.who, d.created.when, d.updated.who, d.updated.when,
                                      QStringLiteral("HOSPRECID")})
            EXPECT_TRUE(q->hasField(column)) << d.title << " " << column.toStdString();
    }
    EXPECT_EQ(expected, 9);
    EXPECT_EQ(tabs.size(), 15);
    EXPECT_EQ(findDocument(0), nullptr);
    EXPECT_EQ(findDocument(9), nullptr);
}
