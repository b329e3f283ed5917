// What the frame asks of its central view for the view's commands: whether
// a command is enabled now, whether its menu item carries a check mark,
// and to carry it out.
#pragma once

class ICommandTarget {
 public:
  virtual ~ICommandTarget() = default;
  virtual bool IsCommandEnabled(int id) const = 0;
  virtual bool IsCommandChecked(int id) const = 0;
  virtual void OnCommand(int id) = 0;
};

// Adapts any view with those three members (the pedigree view) to the
// interface, so the frame depends on no view class.
template <class View>
class CViewCommands : public ICommandTarget {
 public:
  explicit CViewCommands(View& view) : m_view(view) {}
  bool IsCommandEnabled(int id) const override { return m_view.IsCommandEnabled(id); }
  bool IsCommandChecked(int id) const override { return m_view.IsCommandChecked(id); }
  void OnCommand(int id) override { m_view.OnCommand(id); }

 private:
  View& m_view;
};
