/*
 * Installs a save-dialog handler for the object's lifetime that records each request, runs the
 * optional whileOpen callback and returns the fixed answer. The destructor restores the previous
 * handler.
 */
#include "SaveDialogAnswer.h"

#include <utility>

SaveDialogAnswer::SaveDialogAnswer(const QString &answer, std::function<void()> whileOpen)
    : m_previous(SaveDialog::setHandler(
          [this, answer, whileOpen = std::move(whileOpen)](const QString &title, const QString &name,
                                                           const QList<SaveDialog::FileType> &offered) {
              asked << title + u'|' + name;
              // Cleared on every dialog, so types shows only the file types of the most recent
              // one.
              types.clear();
              for (const SaveDialog::FileType &type : offered)
                  types << type.name + u'|' + type.extension;
              if (whileOpen)
                  whileOpen();
              return answer;
          }))
{
}

SaveDialogAnswer::~SaveDialogAnswer()
{
    SaveDialog::setHandler(m_previous);
}
