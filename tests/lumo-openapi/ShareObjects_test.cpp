// Share objects and their archive records as the Lumo app reads them.
#include <gtest/gtest.h>

#include <algorithm>

#include "compat/foundation/NSKeyedArchiver.h"
#include "lumo-openapi/LumoApiObject.h"
#include "lumo-openapi/LumoPasteboard.h"

using namespace lumo;

namespace {

LumoApiObjectPtr roundTrip(const LumoApiObjectPtr& o) {
  registerPasteboardCoding();
  LumoApiObjectCoderImpl impl(o);
  auto data = fnd::NSKeyedArchiver::archivedDataWithRootObject(impl);
  EXPECT_TRUE(data.has_value());
  auto back = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).as<LumoApiObjectCoderImpl>();
  EXPECT_NE(back, nullptr);
  return back ? back->obj : nullptr;
}

// Whether the archive's bytes hold the text (binary property lists keep
// ASCII strings as they are): class names and keys the Lumo app reads.
bool holds(const fnd::Bytes& data, const std::string& text) {
  return std::search(data.begin(), data.end(), text.begin(), text.end()) != data.end();
}

}  // namespace

TEST(LumoShareObjects, EachKindArchivesUnderItsOwnTypeAndComesBack) {
  struct Case {
    LumoApiObjectPtr object;
    const char* type;
  };
  fnd::Bytes png{0x89, 'P', 'N', 'G'};
  auto image =
      LumoApiImageObject::objectWithData(fnd::Bytes{1, 2, 3}, png, std::string("t"), std::string("d"));
  auto extend =
      LumoApiExtendObject::objectWithData(fnd::Bytes{4}, std::nullopt, std::string("x"), std::nullopt);
  auto audio = LumoApiAudioObject::objectWithURL(std::string("http://a/1.mp3"), std::string("song"),
                                                 std::nullopt, png);
  audio->flashURL = "http://a/f.swf";
  auto text = LumoApiTextObject::objectWithText(std::string("hello"));
  auto result = std::make_shared<LumoApiResultObject>();
  result->error = "0";
  result->errorDescription = "ok";
  result->extendInfo = "not archived";
  auto common =
      LumoApiCommonContentObject::objectWithLayoutType(2, std::vector<std::string>{"a"}, std::nullopt, png);
  common->title = "ct";
  common->description = "cd";
  const Case cases[] = {
      {image, "LumoApiImageObject"},
      {extend, "LumoApiExtendObject"},
      {audio, "LumoApiAudioObject"},
      {text, "LumoApiTextObject"},
      {result, "LumoApiResultObject"},
      {common, "LumoApiObject"},
      {LumoApiNewsObject::objectWithURLPreviewImageURL(std::string("http://n"), std::string("n"),
                                                       std::nullopt, std::string("http://p.png")),
       "LumoApiNewsObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LumoApiObjectCoderImpl impl(c.object);
    auto data = fnd::NSKeyedArchiver::archivedDataWithRootObject(impl);
    ASSERT_TRUE(data);
    for (const char* word : {c.type, "LumoApiObjectCoderImpl", "objectType", "ApiVersion", "title"})
      EXPECT_TRUE(holds(*data, word)) << word;
    auto back = roundTrip(c.object);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back).name(), std::string(c.type) == "LumoApiObject" ? typeid(LumoApiObject).name()
                                                                           : typeid(*c.object).name());
    EXPECT_EQ(back->title, c.object->title);
    EXPECT_EQ(back->description, c.object->description);
  }

  auto img = std::dynamic_pointer_cast<LumoApiImageObject>(roundTrip(image));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->data, (fnd::Bytes{1, 2, 3}));
  EXPECT_EQ(img->previewImageData, png);

  auto au = std::dynamic_pointer_cast<LumoApiAudioObject>(roundTrip(audio));
  ASSERT_TRUE(au);
  EXPECT_EQ(au->targetContentType, 1);
  EXPECT_EQ(au->url, std::string("http://a/1.mp3"));
  EXPECT_FALSE(au->flashURL);  // not archived
  EXPECT_EQ(au->previewImageData, png);

  auto news = std::dynamic_pointer_cast<LumoApiNewsObject>(roundTrip(cases[6].object));
  ASSERT_TRUE(news);
  EXPECT_EQ(news->targetContentType, 3);
  EXPECT_FALSE(news->previewImageURL);

  auto res = std::dynamic_pointer_cast<LumoApiResultObject>(roundTrip(result));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->error, std::string("0"));
  EXPECT_EQ(res->errorDescription, std::string("ok"));
  EXPECT_FALSE(res->extendInfo);

  EXPECT_EQ(std::dynamic_pointer_cast<LumoApiTextObject>(roundTrip(text))->text, std::string("hello"));
}

TEST(LumoShareObjects, MessagesAndAdItemsReadOnlyKnownVersions) {
  registerPasteboardCoding();
  auto message = LumoApiMessage::messageWithObject(LumoApiTextObject::objectWithText(std::string("hi")));
  EXPECT_EQ(message->type, 5u);
  auto data = fnd::NSKeyedArchiver::archivedDataWithRootObject(*message);
  ASSERT_TRUE(data);
  for (const char* text : {"LumoApiMessage", "ApiVersion", "object", "type"}) EXPECT_TRUE(holds(*data, text));
  auto back = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).as<LumoApiMessage>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->type, 5u);
  EXPECT_EQ(std::dynamic_pointer_cast<LumoApiTextObject>(back->object)->text, std::string("hi"));

  // A record of another version keeps its initial values.
  struct OldMessage : fnd::NSCoding {
    std::string className() const override { return "LumoApiMessage"; }
    void encodeWithCoder(fnd::NSKeyedArchiver& c) const override {
      c.encodeInt(0, "ApiVersion");
      c.encodeInt(4, "type");
    }
  };
  auto empty = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(
                   *fnd::NSKeyedArchiver::archivedDataWithRootObject(OldMessage()))
                   .as<LumoApiMessage>();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->type, 0u);
  EXPECT_FALSE(empty->object);

  LumoApiAdItem ad;
  ad.title = "ad";
  ad.description = "desc";
  ad.imageData = fnd::Bytes{7};
  ad.target = "http://ad.example/";
  auto adBack =
      fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*fnd::NSKeyedArchiver::archivedDataWithRootObject(ad))
          .as<LumoApiAdItem>();
  ASSERT_TRUE(adBack);
  EXPECT_EQ(adBack->title, std::string("ad"));
  EXPECT_EQ(adBack->description, std::string("desc"));
  EXPECT_EQ(adBack->imageData, fnd::Bytes{7});
  EXPECT_EQ(adBack->target, std::string("http://ad.example/"));

  struct FutureAd : fnd::NSCoding {
    std::string className() const override { return "LumoApiAdItem"; }
    void encodeWithCoder(fnd::NSKeyedArchiver& c) const override {
      c.encodeInt(2, "version");
      c.encodeObject(fnd::Value("ad"), "title");
    }
  };
  auto future = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(
                    *fnd::NSKeyedArchiver::archivedDataWithRootObject(FutureAd()))
                    .as<LumoApiAdItem>();
  ASSERT_TRUE(future);
  EXPECT_FALSE(future->title);
}

TEST(LumoShareObjects, CommonContentFromADictionary) {
  fnd::Dictionary onlyPictures{{"pictureArray", fnd::Value(fnd::Array{fnd::Value::data(fnd::Bytes{1})})}};
  auto o = LumoApiCommonContentObject::objectWithDictionary(fnd::Value(onlyPictures));
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->textArray);
  EXPECT_EQ(o->layoutType, 0u);
  ASSERT_TRUE(o->pictureDataArray);
  EXPECT_EQ(o->pictureDataArray->size(), 1u);

  EXPECT_FALSE(
      LumoApiCommonContentObject::objectWithDictionary(fnd::Value(fnd::Dictionary{{"layoutType", 1}})));
  // A member of an unexpected kind gives nothing rather than a fault.
  EXPECT_FALSE(LumoApiCommonContentObject::objectWithDictionary(
      fnd::Value(fnd::Dictionary{{"textArray", fnd::Value(fnd::Array{fnd::Value(3)})}})));
  EXPECT_FALSE(
      LumoApiCommonContentObject::objectWithDictionary(fnd::Value(fnd::Dictionary{{"textArray", "x"}})));

  auto full = LumoApiCommonContentObject::objectWithLayoutType(3, std::vector<std::string>{"t"},
                                                               std::vector<fnd::Bytes>{{2}}, fnd::Bytes{9});
  auto again = LumoApiCommonContentObject::objectWithDictionary(fnd::Value(full->toDictionary()));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->layoutType, 3u);
  EXPECT_EQ(again->textArray, full->textArray);
  EXPECT_EQ(again->pictureDataArray, full->pictureDataArray);
  EXPECT_EQ(again->previewImageData, fnd::Bytes{9});
}
