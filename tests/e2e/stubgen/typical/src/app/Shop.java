package app;

import com.acme.Money;
import java.util.ArrayList;
import java.util.List;
import model.Basket;
import model.Item;

// The class under test: it uses classes of the sources, of a library jar and
// of the JDK.
public class Shop extends Store {
    private final List<Item> items = new ArrayList<>();
    private final Basket basket;

    public Shop(Basket basket) {
        this.basket = basket;
    }

    public void add(Item item) {
        items.add(item);
        basket.put(item);
    }

    public Money total() {
        Money sum = Money.zero();
        for (Item item : items) {
            sum = sum.plus(item.price());
        }
        return sum;
    }

    public Money[] shares() {
        return Money.split(total(), new long[] {1, 1});
    }

    public Item first() {
        return items.isEmpty() ? null : items.get(0);
    }
}
