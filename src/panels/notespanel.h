#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;

// The reader's notes listed in book order, with a box that narrows them by any
// word of their passage or text. It holds only what it is given: Return (or a
// double-click) on a note reports its id, and the window goes to the verse.
class NotesPanel : public QWidget
{
    Q_OBJECT

public:
    struct Entry {
        qint64 id = 0;
        // «Йоан 3:16–18»
        QString reference;
        QString text;
    };

    explicit NotesPanel(QWidget *parent = nullptr);

    // Replaces the list; the filter stays and applies to the new entries.
    void setEntries(const QList<Entry> &entries);
    QLineEdit *filterEdit() const { return m_filter; }
    QListWidget *list() const { return m_list; }

signals:
    void noteActivated(qint64 id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFilter();

    QLineEdit *m_filter = nullptr;
    QListWidget *m_list = nullptr;
};
