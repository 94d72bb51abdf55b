// Headless alert view: the title, message and buttons an alert would show,
// and the delegate calls of a button press. Nothing is drawn; shown alerts
// wait in a list until a test presses one of their buttons.
#pragma once
#include <memory>
#include <string>
#include <vector>

class UIAlertView;

class UIAlertViewDelegate {
 public:
  virtual ~UIAlertViewDelegate() = default;
  virtual void alertViewClickedButtonAtIndex(UIAlertView*, long /*buttonIndex*/) {}
  virtual void alertViewDidDismissWithButtonIndex(UIAlertView*, long /*buttonIndex*/) {}
};

class UIAlertView : public std::enable_shared_from_this<UIAlertView> {
 public:
  // The cancel button, when given, is button 0; the others follow in order.
  UIAlertView(std::string title, std::string message, UIAlertViewDelegate* delegate,
              std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }
  UIAlertViewDelegate* delegate() const { return delegate_; }
  void setDelegate(UIAlertViewDelegate* d) { delegate_ = d; }  // not owned
  long numberOfButtons() const { return long(buttons_.size()); }
  // -1 without a cancel button.
  long cancelButtonIndex() const { return cancelIndex_; }
  std::string buttonTitleAtIndex(long i) const;
  long addButtonWithTitle(const std::string& title);
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  bool isVisible() const { return visible_; }

  // Puts the alert on screen (the list of shown alerts keeps it alive).
  void show();
  // Takes it off; the delegate hears the dismissal, not a click.
  void dismissWithClickedButtonIndex(long buttonIndex, bool animated);

  // Test hooks: the alerts on screen, oldest first; a press of a button
  // (the delegate hears the click, then the dismissal). False when the
  // alert is not shown or the index is out of range.
  static std::vector<std::shared_ptr<UIAlertView>> visibleAlerts();
  bool pressButton(long buttonIndex);
  static void dismissAll();

 private:
  std::string title_, message_;
  UIAlertViewDelegate* delegate_;
  std::vector<std::string> buttons_;
  long cancelIndex_ = -1;
  int tag_ = 0;
  bool visible_ = false;
};
