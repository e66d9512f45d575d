package tavlin.runtime;

/**
 * The base of each framework's VerificationFailedError: thrown when a check
 * of a test (a verify method or fail) does not hold. The runner reports it
 * as a failure; any other Throwable is an error.
 */
public abstract class CheckFailure extends Error {
    private static final long serialVersionUID = 1L;

    protected CheckFailure() {
        super();
    }

    protected CheckFailure(String message) {
        super(message);
    }

    /**
     * The bare message, without the class name, so that a test which catches
     * a failure and reports it again through fail(e.toString()) keeps the
     * original message unchanged.
     */
    @Override
    public String toString() {
        String message = getMessage();
        return message != null ? message : "check failed";
    }
}
