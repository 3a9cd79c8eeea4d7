// The table of the documents: numbered from 1 in order, each document's stamps and admission
// key being columns of its dataset, and each named for export and print once.
#include "dm1/DocumentTable.h"
#include "dm1/Tdm_1.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qor;

TEST(DocumentTable, NumbersStampsAndNamesFitTheDatasets)
{
    Tdm_1 dm;
    QSet<QString> exportNames;
    int expected = 1;
    for (const DocumentDef& d : documentTable()) {
        EXPECT_EQ(d.number(), expected++) << d.title;
        EXPECT_EQ(findDocument(d.number()), &d);
        EXPECT_FALSE(exportNames.contains(QLatin1String(d.exportName))) << d.title;
        exportNames.insert(QLatin1String(d.exportName));
        // A document is reached by its own button or through the menu of another.
        EXPECT_NE(QString::fromUtf8(d.buttonCaption).isEmpty(), QString::fromUtf8(d.menu).isEmpty()) << d.title;
        EXPECT_FALSE(d.reportDatasets.isEmpty()) << d.title;
        const Query& q = d.dataset(dm);
        for (const QString& column : {d.created.who, d.created.when, d.updated.who, d.updated.when,
                                      QString::fromLatin1(d.admissionKey)})
            EXPECT_TRUE(q.hasField(column)) << d.title << " " << column.toStdString();
    }
    EXPECT_EQ(expected, 9);
    EXPECT_EQ(&documentDef(Document::Cf4).dataset(dm), &dm.qry_RFA);
    EXPECT_EQ(findDocument(0), nullptr);
    EXPECT_EQ(findDocument(9), nullptr);
}
