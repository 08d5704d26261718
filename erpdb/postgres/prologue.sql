-- Role and schemas of the ERP database. Run by a superuser into an empty database.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'vargo_user') THEN
        CREATE ROLE vargo_user NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    -- another database of the cluster created the role at the same moment
    NULL;
END
$$;

CREATE SCHEMA vargo;
CREATE SCHEMA vargo_ven;
CREATE SCHEMA vargo_fis;
CREATE SCHEMA vargo_fin;
CREATE SCHEMA vargo_mat;
CREATE SCHEMA vargo_rh;
CREATE SCHEMA corvanta$aud;
