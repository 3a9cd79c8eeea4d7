#pragma once
#include "dm1/DocumentTable.h"
#include "dm1/DocumentFill.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QPushButton;
class QWidget;

namespace qor {
class Query;
}

// A document of the editor: its tabs with their bound controls (private to the page), and what
// the editor does with it - load the admission's row, fill it on arrival, save it, tell
// whether it has unsaved changes. Pages are made from the document table (Documents.def), each
// by the make<Name>Page function of its own file.
class DocumentPage : public QObject {
    Q_OBJECT
public:
    explicit DocumentPage(qor::Document id, QObject* parent = nullptr);
    ~DocumentPage() override;

    const qor::DocumentDef& def() const { return def_; }
    qor::Query& dataset() const;
    // The document's tabs and their captions, in the order they are shown.
    const QList<QWidget*>& tabs() const { return tabs_; }
    const QStringList& tabCaptions() const { return captions_; }
    // Whether the editor shows its orders and medicines tabs with this document.
    virtual bool showsOrdersAndMedicines() const { return false; }
    // Whether the editor's save writes this document too while it is shown.
    virtual bool savesWithSummary() const { return false; }
    // The editor is shown for the admission loaded: what the page reads besides its row.
    virtual void opened() {}
    // A tab of the page is left, or arrived at, by the user.
    virtual void tabLeft(QWidget* tab) { Q_UNUSED(tab) }
    virtual void tabArrived(QWidget* tab) { Q_UNUSED(tab) }

    // Opens the admission's row for editing; for a new summary a new row is started whatever
    // the table holds.
    virtual void load(qint64 admissionId, bool newSummary);
    // The document is shown by its button: a supplementary document is filled from the CF4
    // without overwriting and written.
    virtual void arrive() { fill(false); }
    // Copies from the CF4 (replace: overwrite what the user wrote), then stamps and writes the
    // row in one transaction. Shortened copies are reported once.
    void fill(bool replace);
    // Stamps and writes a stored row being edited; a new row is left to fill() unless the
    // document saves new rows itself.
    virtual void save();
    virtual bool hasUnsavedChanges() const;
    // Drops the edits not yet written.
    virtual void discardChanges();
    // The copy button's question, and its answer run: Yes copies over, No fills what is blank.
    virtual void askAndCopy();

protected:
    virtual void copyFromSummary(bool replace, qor::documents::CopyResult& result) = 0;
    // Values a new row starts with.
    virtual void startRow() {}
    // Whether save() writes a row never stored yet (the referral documents do).
    virtual bool savesNewRow() const { return false; }
    // Takes the row's present values as the stored ones.
    virtual void remember();
    const QString& question() const { return question_; }

    QWidget* addTab(QWidget* tab, const QString& caption);
    void setCopyButton(QPushButton* button, const QString& question);
    qint64 admissionId() const { return admissionId_; }
    void setAdmissionId(qint64 id) { admissionId_ = id; }

private:
    void write();
    QVector<QVariant> values() const;

    const qor::DocumentDef& def_;
    QList<QWidget*> tabs_;
    QStringList captions_;
    QString question_;
    qint64 admissionId_ = 0;
    QVector<QVariant> stored_;
};

// The page of a document, made by the make<Name>Page function of its own file.
DocumentPage* makeDocumentPage(qor::Document id, QObject* parent);
