#pragma once
#include "dm1/DocumentTable.h"
#include "dm1/DocumentFill.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVector>

class QPushButton;
class QWidget;

namespace qor {
class Query;
}

// A document of the editor besides the CF4: its tabs with their bound controls, and what the
// editor does with it - load the admission's row, fill it on arrival, save it, tell whether
// it has unsaved changes, lock it.
class DocumentPage : public QObject {
    Q_OBJECT
public:
    explicit DocumentPage(qor::Document id, QObject* parent = nullptr);
    ~DocumentPage() override;

    const qor::DocumentDef& def() const { return def_; }
    qor::Query& dataset() const;
    // The document's tabs, in the order of its row of the document table.
    const QList<QWidget*>& tabs() const { return tabs_; }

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
    void save();
    bool hasUnsavedChanges() const;
    // Drops the edits not yet written.
    void discardChanges();
    // The copy button's question, and its answer run: Yes copies over, No fills what is blank.
    virtual void askAndCopy();

protected:
    virtual void copyFromSummary(bool replace, qor::documents::CopyResult& result) = 0;
    // Values a new row starts with.
    virtual void startRow() {}
    // Whether save() writes a row never stored yet (the referral documents do).
    virtual bool savesNewRow() const { return false; }
    // Takes the row's present values as the stored ones.
    void remember();
    const QString& question() const { return question_; }

    QWidget* addTab(QWidget* tab);
    void setCopyButton(QPushButton* button, const QString& question);
    qint64 admissionId() const { return admissionId_; }
    void setAdmissionId(qint64 id) { admissionId_ = id; }

private:
    void write();
    QVector<QVariant> values() const;

    const qor::DocumentDef& def_;
    QList<QWidget*> tabs_;
    QString question_;
    qint64 admissionId_ = 0;
    QVector<QVariant> stored_;
};
