package j2meunit.framework;

/**
 * Thrown when a check of a test (a verify method or fail) does not hold.
 * The runner reports it as a failure; any other Throwable is an error.
 */
public class VerificationFailedError extends Error {
    private static final long serialVersionUID = 1L;

    public VerificationFailedError() {
        super();
    }

    public VerificationFailedError(String message) {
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
