class Decisions {
  int grade(int score) {
    if (score > 90) {
      return 1;
    } else if (score > 50) {
      return 2;
    }
    while (score > 9) {
      score--;
    }
    do {
      score++;
    } while (score < 3);
    for (int i = 0; i < 2; i++) {
      continue;
    }
    try {
      score = score / 0;
    } catch (ArithmeticException e) {
      score = 0;
    } catch (RuntimeException e) {
      score = 1;
    } finally {
      score += 1;
    }
    return score > 10 ? 3 : 4;
  }
}
