#include "database/pedigree_doc.h"

#include "platform/notifier.h"
#include "settings/keys.h"
#include "settings/profile.h"

namespace zelkova {

CPedigreeDoc::CPedigreeDoc(CProfile& profile, INotifier& notifier)
    : m_profile(profile), m_notifier(notifier) {
  m_strDataDir = m_profile.GetProfileString(keys::kEnviron, keys::kDir, "");
  m_strTxtDir = m_profile.GetProfileString(keys::kEnviron, keys::kTxtDir, "");
  m_strSeisekiDir = m_profile.GetProfileString(keys::kEnviron, keys::kSeisekiDir, "");
  m_strG1Dir = m_profile.GetProfileString(keys::kEnviron, keys::kG1Dir, "");
}

CPedigreeDoc::~CPedigreeDoc() {
  m_profile.WriteProfileString(keys::kEnviron, keys::kDir, m_strDataDir);
  m_profile.WriteProfileString(keys::kEnviron, keys::kTxtDir, m_strTxtDir);
  m_profile.WriteProfileString(keys::kEnviron, keys::kSeisekiDir, m_strSeisekiDir);
  m_profile.WriteProfileString(keys::kEnviron, keys::kG1Dir, m_strG1Dir);
  CloseProFiles();
  CloseDatFiles();
}

void CPedigreeDoc::ReportBadDirectory() {
  ProgramMessageBox(m_notifier, msg::kBadDirectory, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace zelkova
