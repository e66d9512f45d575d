class TextBlocks {
  String html = """
      <p>"quoted" // not a comment</p>

      /* still text */
      """;
  String one = """
      a\
      b""";
}
