#include "SaveDialogAnswer.h"

SaveDialogAnswer::SaveDialogAnswer(const QString &answer)
    : m_previous(SaveDialog::setHandler([this, answer](const QString &title, const QString &name,
                                                       const QList<SaveDialog::FileType> &offered) {
          asked << title + u'|' + name;
          types.clear();
          for (const SaveDialog::FileType &type : offered)
              types << type.name + u'|' + type.extension;
          return answer;
      }))
{
}

SaveDialogAnswer::~SaveDialogAnswer()
{
    SaveDialog::setHandler(m_previous);
}
